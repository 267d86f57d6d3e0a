// Runs a program of the build as a child process and collects what it said.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;

    // Standard output read as one JSON object a line.
    std::vector<nlohmann::json> events() const {
        // Splits at newlines, skips empty lines and accepts a last line without a newline. For
        // "{}\n\n{}" the ends found are 2, 3 and then none, which becomes the size 6, giving two
        // objects. A line that is not JSON makes parse throw.
        std::vector<nlohmann::json> parsed;
        size_t start = 0;
        while (start < out.size()) {
            size_t end = out.find('\n', start);
            if (end == std::string::npos) end = out.size();
            std::string line = out.substr(start, end - start);
            if (!line.empty()) parsed.push_back(nlohmann::json::parse(line));
            start = end + 1;
        }
        return parsed;
    }
};

// A child running argv with a pipe on each of its standard streams; pid -1
// when it could not start. prepare runs in the child just before the exec.
struct ChildProcess {
    pid_t pid = -1;
    int in = -1, out = -1, err = -1;
};

inline ChildProcess startProcess(const std::vector<std::string>& argv,
                                 const std::function<void()>& prepare = {}) {
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) || pipe(outPipe) || pipe(errPipe)) return {};
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            close(fd);
        if (prepare) prepare();
        execv(args[0], args.data());
        _exit(127);
    }
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    return {child, inPipe[1], outPipe[0], errPipe[0]};
}

// The lines a pipe brings, one at a time, each waited for at most a while.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}

    // The next whole line, without its newline; false when none came within
    // timeoutMs or the pipe ended first.
    bool next(std::string* line, int timeoutMs) {
        for (;;) {
            if (size_t end = partial_.find('\n'); end != std::string::npos) {
                *line = partial_.substr(0, end);
                partial_.erase(0, end + 1);
                return true;
            }
            pollfd ready{fd_, POLLIN, 0};
            if (poll(&ready, 1, timeoutMs) <= 0) return false;
            char chunk[4096];
            const ssize_t got = read(fd_, chunk, sizeof chunk);
            if (got <= 0) return false;
            partial_.append(chunk, size_t(got));
        }
    }
    // What came after the last whole line.
    const std::string& rest() const { return partial_; }

private:
    int fd_;
    std::string partial_;
};

inline ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input = {}) {
    const ChildProcess started = startProcess(argv);
    if (started.pid < 0) return {};
    if (!input.empty()) (void)!write(started.in, input.data(), input.size());
    close(started.in);
    ProcessResult result;
    pollfd fds[2] = {{started.out, POLLIN, 0}, {started.err, POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? result.out : result.err).append(buffer, size_t(n));
            }
        }
    }
    int status = 0;
    waitpid(started.pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}
