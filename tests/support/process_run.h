// Runs a program of the build as a child process and collects what it said.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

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

inline ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input = {}) {
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) || pipe(outPipe) || pipe(errPipe)) return {};
    pid_t child = fork();
    if (child == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        // The child must drop its own copy of the input pipe's write end, or it would never see
        // end of file on standard input.
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            close(fd);
        std::vector<char*> args;
        for (const auto& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers
        // inherited from the test process.
        _exit(127);
    }
    close(inPipe[0]);
    // While the parent held a write end open, read could never report the end of the child's
    // output.
    close(outPipe[1]);
    close(errPipe[1]);
    if (!input.empty()) (void)!write(inPipe[1], input.data(), input.size());
    close(inPipe[1]);
    ProcessResult result;
    // Both pipes are watched together, so a child filling one is not blocked while the parent
    // waits on the other.
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            // A closed pipe with nothing left to read may report POLLHUP alone, so that also has
            // to lead to the read that finds the end.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[i].fd);
                // poll ignores negative descriptors, so the finished pipe drops out while the
                // other is still read.
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? result.out : result.err).append(buffer, size_t(n));
            }
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Death by a signal is folded into the code as shells do it: signal 9 gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}
