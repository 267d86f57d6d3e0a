/*
 * Starts today-host as a child process and turns what it prints into parsed events for the tests.
 * There are two ways in: runBare() redirects the child's streams to files in the fixture's folder,
 * waits for the exit and reads them back, while a Conversation holds pipes open so a test can
 * answer events as they come. Both run the child inside the fixture's folder with XDG_STATE_HOME
 * under it, and both end in exitCodeOf() and parseEvents(). SetUp() has to have made the folder
 * before either is used.
 */
#include "host_process.h"

#include "file_text.h"
#include "process_run.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

std::string testPlugin() { return WCE_BIN_DIR "/testplugin.dll"; }

// Keeps the order of output. An event without the key compares as an empty name instead of
// throwing.
std::vector<nlohmann::json> HostResult::all(const std::string& name) const {
    std::vector<nlohmann::json> found;
    for (const auto& e : events)
        if (e.value("event", "") == name) found.push_back(e);
    return found;
}

// With no match the test fails but the caller still gets an empty object, so looking up a key in
// the result yields null and the test can go on.
nlohmann::json HostResult::one(const std::string& name) const {
    auto found = all(name);
    EXPECT_EQ(found.size(), 1u) << "events named " << name << " among: " << names() << "\nstderr: " << err;
    return found.empty() ? nlohmann::json::object() : found.front();
}

std::string HostResult::names() const {
    std::string text;
    for (const auto& e : events)
        text += (text.empty() ? "" : ", ") + e.value("event", "?");
    return text.empty() ? "(none)" : text;
}

void HostRun::SetUp() {
    // mkdtemp() replaces the X's in place, so it needs this writable string, which afterwards
    // holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "today-host-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    // Only the name is set here. The folder is left for the host to create, and tests check that a
    // refused run has not made it.
    device = folder + "/device";
    // The person's own configuration file stays out of the tests.
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
}

void HostRun::TearDown() {
    // folder is still empty when SetUp() stopped at its assertion, and then there is nothing to
    // remove.
    if (!folder.empty()) std::filesystem::remove_all(folder);
}

std::string HostRun::writeFile(const std::string& name, const std::string& content) const {
    // Lets a test pass a nested name such as "cal/week.ics" without making the folders first.
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    // The temporary stream is closed at the end of this statement, so the content is in the file
    // before a host is started on it.
    std::ofstream(path(name), std::ios::binary) << content;
    return path(name);
}

std::string HostRun::readFile(const std::string& name) const { return readFileText(path(name)); }

PngPicture HostRun::picture(const std::string& name) const {
    PngPicture picture;
    std::string error;
    EXPECT_TRUE(readPng(path(name), &picture, &error)) << error;
    return picture;
}

namespace {

std::vector<std::string> hostArguments(const std::string& device, const std::vector<std::string>& arguments) {
    // The caller's arguments go last, so a test can repeat an option such as --plugin and have its
    // own value take effect.
    std::vector<std::string> full = {
        "--device", device, "--plugin", testPlugin(), "--now", "2008-11-05T09:30:00",
        "--tz",     "UTC",  "--locale", "en-US"};
    full.insert(full.end(), arguments.begin(), arguments.end());
    return full;
}

// The pointers lead into the strings of argv, which must therefore outlive them and stay unchanged
// until the exec. The closing null is what execv() needs to find the end.
std::vector<char*> argumentPointers(std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (auto& a : argv)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);
    return pointers;
}

void parseEvents(HostResult* result) {
    std::istringstream lines(result->out);
    for (std::string line; std::getline(lines, line);) {
        // The false turns off exceptions: a bad line comes back as a discarded value, fails the
        // test and is left out of events, and the lines after it are still read.
        auto event = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(event.is_discarded()) << "not JSON: " << line;
        if (!event.is_discarded()) result->events.push_back(event);
    }
}

constexpr int kMinute = 60000;

// A child ended by a signal gets 128 plus the signal's number, as in a shell: SIGKILL, 9, gives
// 137. That keeps a crash apart from the host's own exit codes.
int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

} // namespace

HostRun::Conversation::Conversation(HostRun& fixture, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {WCE_BIN_DIR "/today-host"};
    const std::vector<std::string> full = hostArguments(fixture.device, arguments);
    argv.insert(argv.end(), full.begin(), full.end());
    const std::string folder = fixture.folder;
    const ChildProcess child = startProcess(argv, [&folder] {
        if (chdir(folder.c_str()) != 0) _exit(127);
        setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
    });
    if (child.pid < 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        // The process id and the descriptors are still -1 here, which the destructor skips.
        return;
    }
    child_ = child.pid;
    in_ = child.in;
    out_ = child.out;
    err_ = child.err;
    lines_ = LineReader(out_);
    // Writing to a host that has exited then makes write() fail, which send() reports, instead of
    // killing the test program. The setting holds for the whole test process.
    signal(SIGPIPE, SIG_IGN);
}

HostRun::Conversation::~Conversation() {
    // Reached with a live child when a test ends without finish(). The wait after the kill keeps
    // it from staying behind as a zombie.
    if (child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    for (int fd : {in_, out_, err_})
        if (fd >= 0) close(fd);
}

void HostRun::Conversation::send(const std::string& line) {
    const std::string text = line + "\n";
    EXPECT_EQ(write(in_, text.data(), text.size()), ssize_t(text.size())) << "the host stopped reading";
}

nlohmann::json HostRun::Conversation::readEvent() {
    std::string line;
    // A timeout and an unreadable line give the same discarded value, so a comparison with the
    // expected event fails in either case.
    if (!lines_.next(&line, kMinute)) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(line, nullptr, false);
}

HostResult HostRun::Conversation::finish() {
    // End of input is what tells a host reading "-" that its script is over. Setting in_ to -1
    // keeps the destructor from closing the number a second time.
    close(in_);
    in_ = -1;
    HostResult result;
    // Collects only what readEvent() has not already taken, so the events of the result are those
    // after the last one read.
    for (std::string line; lines_.next(&line, kMinute);)
        result.out += line + "\n";
    result.out += lines_.rest();
    char chunk[4096];
    for (ssize_t got; (got = read(err_, chunk, sizeof chunk)) > 0;)
        result.err.append(chunk, size_t(got));
    int status = 0;
    waitpid(child_, &status, 0);
    // The process is reaped and its id may be given to another one, so the destructor must not
    // signal it.
    child_ = -1;
    result.exitCode = exitCodeOf(status);
    parseEvents(&result);
    return result;
}

HostResult HostRun::run(const std::vector<std::string>& arguments, const std::string& input) {
    return runBare(hostArguments(device, arguments), input);
}

HostResult HostRun::runBare(const std::vector<std::string>& arguments, const std::string& input,
                            bool events) {
    // Files instead of pipes let the parent wait for the exit first and read afterwards, however
    // much the child prints. An empty input still gives an empty file, so the child does not read
    // the tester's terminal.
    const std::string in = writeFile("stdin.txt", input), out = path("stdout.txt"), err = path("stderr.txt");
    std::vector<std::string> argv = {WCE_BIN_DIR "/today-host"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers = argumentPointers(argv);

    HostResult result;
    pid_t child = fork();
    if (child == 0) {
        auto redirect = [](const std::string& file, int flags, int target) {
            int fd = open(file.c_str(), flags, 0600);
            if (fd < 0 || dup2(fd, target) < 0) _exit(127);
            close(fd);
        };
        redirect(in, O_RDONLY, 0);
        redirect(out, O_WRONLY | O_CREAT | O_TRUNC, 1);
        redirect(err, O_WRONLY | O_CREAT | O_TRUNC, 2);
        // Relative names in the arguments, such as "cmds.txt", are thereby found in the fixture's
        // folder.
        if (chdir(folder.c_str()) != 0) _exit(127);
        // The host must not fall back on the tester's own device folder.
        setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
        // Returns only on failure. _exit() then ends the copy without running the test program's
        // exit handlers or flushing its buffers twice.
        execv(pointers[0], pointers.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    result.exitCode = exitCodeOf(status);
    result.out = readFileText(out);
    result.err = readFileText(err);
    if (events) parseEvents(&result);
    return result;
}
