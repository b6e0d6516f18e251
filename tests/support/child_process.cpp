// An action in a forked child, its answer through a pipe.
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace vhfedi::testing {

// Runs the action in a forked copy of the process and carries its returned text back through a
// pipe. The parent collects bytes until end of file or the deadline, kills a child that is late,
// and then reaps it. The text counts only when the child also exits with 0, which it does after
// writing the whole of it.
std::string inChildProcess(const std::function<std::string()>& action,
                           std::chrono::milliseconds deadline) {
    int answer[2];
    if (::pipe2(answer, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::close(answer[0]);
        const std::string text = action();
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t count = ::write(answer[1], text.data() + done, text.size() - done);
            if (count <= 0) break;
            done += static_cast<std::size_t>(count);
        }
        // No destructors, no atexit handlers of the test binary in the child.
        ::_exit(done == text.size() ? 0 : 1);
    }
    ::close(answer[1]);
    const auto end = std::chrono::steady_clock::now() + deadline;
    std::string text;
    bool ended = false;
    bool timedOut = false;
    // The pipe is drained before waitpid because a child whose answer exceeds the pipe's capacity
    // blocks in write until the parent reads.
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd polled{answer[0], POLLIN, 0};
        if (::poll(&polled, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        // No event means that poll timed out or was interrupted; the top of the loop then works
        // out the time left again.
        if (polled.revents == 0) continue;
        char buffer[4096];
        const ssize_t count = ::read(answer[0], buffer, sizeof buffer);
        if (count > 0) {
            text.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            ended = true;
        }
    }
    ::close(answer[0]);
    if (timedOut) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) return "timed out";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "died";
    return text;
}

}  // namespace vhfedi::testing
