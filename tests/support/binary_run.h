// Test helper: the built binary run through the piped console. Keys go to its standard input,
// the transcript and the error messages are read from its standard output and error, and the
// exit status comes back; a run past the deadline is killed.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vhfedi::testing {

struct RunOptions {
    // The command-line arguments after the program's name.
    std::vector<std::string> arguments;
    // The folder the binary runs in; empty: the current folder.
    std::filesystem::path folder;
    // A file opened as the binary's standard output (/dev/full); empty: a pipe to the screen.
    std::filesystem::path standardOutput;
    // A limit on the run's address space, so that a run that reads without end fails instead of
    // filling the machine's memory. Not set under AddressSanitizer, which reserves far more
    // address space than the program uses.
    std::optional<std::size_t> memoryLimit;
    // No run of the sample takes more than a fraction of a second; this catches a hang.
    std::chrono::milliseconds deadline = std::chrono::seconds(20);
};

struct RunResult {
    int status = -1;  // the exit status; -1 when the run had to be killed or died of a signal
    bool timedOut = false;
    std::string screen;  // the transcript on stdout
    std::string errors;  // stderr
};

// The binary running; keys can be sent in parts, so that a test can change the folder while
// the run waits for a key.
class BinaryRun {
public:
    explicit BinaryRun(const RunOptions& options = {});
    ~BinaryRun();
    BinaryRun(const BinaryRun&) = delete;
    BinaryRun& operator=(const BinaryRun&) = delete;

    void send(const std::string& keys) { pending_ += keys; }
    // Sends the signal to the running binary.
    void signal(int signalNumber);

    // True once the screen shows the text (after what an earlier wait found).
    bool waitFor(const std::string& text);

    // Ends the keys and waits for the end of the run.
    RunResult finish();

    // The running binary's process, for a test that sends it a signal.
    pid_t pid() const { return pid_; }

private:
    // One wait for the pipes; false when no more output can come.
    bool pump();

    static void readInto(const pollfd& polled, int& fd, std::string& text);
    static void closeFd(int& fd);

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int errors_ = -1;
    bool inputEnds_ = false;
    std::string pending_;
    std::size_t searched_ = 0;
    RunResult result_;
    std::chrono::steady_clock::time_point deadline_;
};

// A whole run with every key given at once.
RunResult runBinary(const std::string& keys, const RunOptions& options = {});

// False when the binary is built with AddressSanitizer: RunOptions::memoryLimit is not set then,
// and a test of what the binary does short of memory has nothing to see.
bool memoryLimitHolds();

}  // namespace vhfedi::testing
