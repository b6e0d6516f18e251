// Running the built binary with its standard streams on pipes.
#include "support/binary_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves a huge range of addresses, so a limit on the address space would stop
// such a binary from starting.
#define VHFEDI_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VHFEDI_TEST_SANITIZED 1
#endif
#endif

namespace vhfedi::testing {

BinaryRun::BinaryRun(const RunOptions& options)
    : deadline_(std::chrono::steady_clock::now() + options.deadline) {
    std::signal(SIGPIPE, SIG_IGN);  // keys left over when the run has ended
    int input[2], output[2], errors[2];
    // Close-on-exec drops the child's spare pipe ends, while the copies dup2 makes stay open.
    // Otherwise the child would hold the write end of its own input and never see it end.
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0 ||
        ::pipe2(errors, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::dup2(input[0], 0);
        if (options.standardOutput.empty()) {
            ::dup2(output[1], 1);
        } else {
            // Opened before the chdir below, so a relative path is resolved in the test's folder,
            // not in options.folder.
            const int out = ::open(options.standardOutput.c_str(), O_WRONLY);
            if (out < 0 || ::dup2(out, 1) < 0) ::_exit(126);
        }
        ::dup2(errors[1], 2);
        if (!options.folder.empty() && ::chdir(options.folder.c_str()) != 0) ::_exit(126);
#ifndef VHFEDI_TEST_SANITIZED
        if (options.memoryLimit) {
            const rlimit memory{*options.memoryLimit, *options.memoryLimit};
            ::setrlimit(RLIMIT_AS, &memory);
        }
#endif
        std::vector<char*> argv{const_cast<char*>(VHFEDI_BINARY)};
        for (const std::string& argument : options.arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(VHFEDI_BINARY, argv.data());
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    ::close(errors[1]);
    input_ = input[1];
    output_ = output[0];
    errors_ = errors[0];
    ::fcntl(input_, F_SETFL, O_NONBLOCK);
}

BinaryRun::~BinaryRun() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : {input_, output_, errors_}) {
        if (fd >= 0) ::close(fd);
    }
}

void BinaryRun::signal(int signalNumber) {
    // After finish() pid_ is -1, and kill(-1) would signal every process the user may signal.
    if (pid_ > 0) ::kill(pid_, signalNumber);
}

bool BinaryRun::waitFor(const std::string& text) {
    for (;;) {
        const auto at = result_.screen.find(text, searched_);
        if (at != std::string::npos) {
            // The next wait starts after this match, so the same prompt awaited twice must appear
            // twice.
            searched_ = at + text.size();
            return true;
        }
        if (!pump()) return false;
    }
}

RunResult BinaryRun::finish() {
    // The input is closed by pump() only once the pending keys are written.
    inputEnds_ = true;
    while (pump()) {
    }
    int raw = 0;
    while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    // A run that timed out or died from a signal has no exit code, so status keeps its initial
    // value.
    if (!result_.timedOut && WIFEXITED(raw)) result_.status = WEXITSTATUS(raw);
    return result_;
}

// One round of reading and writing; false once both outputs are closed or the deadline has passed.
// Serving all pipes in one loop keeps a full pipe from blocking both sides.
bool BinaryRun::pump() {
    if (input_ >= 0 && pending_.empty() && inputEnds_) closeFd(input_);
    if (output_ < 0 && errors_ < 0) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline_ - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        result_.timedOut = true;
        ::kill(pid_, SIGKILL);
        closeFd(output_);
        closeFd(errors_);
        return false;
    }
    // poll skips a negative descriptor. The input is polled only while keys are pending, as an
    // idle pipe is always writable and would make the loop spin.
    pollfd fds[3] = {
        {output_, POLLIN, 0}, {errors_, POLLIN, 0}, {pending_.empty() ? -1 : input_, POLLOUT, 0}};
    // After EINTR, revents are still the zeros set above, so the round does nothing and the next
    // one checks the deadline again.
    if (::poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
    readInto(fds[0], output_, result_.screen);
    readInto(fds[1], errors_, result_.errors);
    if (fds[2].revents != 0) {
        const ssize_t count = ::write(input_, pending_.data(), pending_.size());
        if (count > 0) {
            // A pipe may take only part of the keys; the rest waits for the next round.
            pending_.erase(0, static_cast<std::size_t>(count));
        } else if (errno != EAGAIN && errno != EINTR) {
            pending_.clear();  // the run has stopped reading keys
            closeFd(input_);
        }
    }
    return true;
}

void BinaryRun::readInto(const pollfd& polled, int& fd, std::string& text) {
    // A hang-up counts as well as data: what is left in the pipe is read first, then a read of 0
    // bytes closes it.
    if (polled.fd < 0 || polled.revents == 0) return;
    char buffer[65536];
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        closeFd(fd);
    }
}

void BinaryRun::closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    // The -1 makes a second close harmless and takes the descriptor out of the next poll.
    fd = -1;
}

bool memoryLimitHolds() {
#ifdef VHFEDI_TEST_SANITIZED
    return false;
#else
    return true;
#endif
}

RunResult runBinary(const std::string& keys, const RunOptions& options) {
    BinaryRun run(options);
    run.send(keys);
    return run.finish();
}

}  // namespace vhfedi::testing
