// Run-time errors of the tool, numbered as the operator knows them ("File not found" is 53),
// and the ways a run can end from deep inside a stage.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace vhfedi {

// Error numbers raised by the console and file layer.
enum ErrorCode : int {
    kIllegalFunctionCall = 5,
    kOverflow = 6,
    kBadFileNumber = 52,
    kFileNotFound = 53,
    kBadFileMode = 54,
    kFileAlreadyOpen = 55,
    kDeviceIoError = 57,
    kDiskFull = 61,
    kInputPastEnd = 62,
    kBadFileName = 64,
    kPermissionDenied = 70,
    kPathFileAccessError = 75,
    kPathNotFound = 76,
};

// The message shown for an error number ("File not found" for 53).
std::string errorMessage(int code);

// A name as stderr shows it: bytes 0 to 31 and 127, which a terminal would act on, as '?'.
std::string shownOnStderr(std::string_view name);

// A run-time error: the number decides how the run goes on, and what() is the message the
// screen shows for it. An error of the file layer also names its file and, where the OS gave
// one, the OS's reason ("No space left on device"), for the line on stderr after the run.
class RuntimeError : public std::exception {
public:
    explicit RuntimeError(int code) : code_(code), text_(errorMessage(code)) {}
    // reason: empty when the number's own message says it best.
    RuntimeError(int code, std::string file, std::string reason = {})
        : code_(code),
          text_(errorMessage(code)),
          file_(std::move(file)),
          reason_(std::move(reason)) {}
    // An error of what stands on a line of the file (counted from 1).
    RuntimeError(int code, std::string file, std::size_t line, std::string reason)
        : RuntimeError(code, std::move(file), std::move(reason)) {
        line_ = line;
    }
    int code() const { return code_; }
    const char* what() const noexcept override { return text_.c_str(); }
    const std::string& file() const { return file_; }
    const std::string& reason() const { return reason_; }
    // "<file>: <reason>" or "<file>:<line>: <reason>", or without a file the reason or the
    // message alone; control characters of a typed file name show as '?'.
    std::string description() const;

private:
    int code_;
    std::string text_;
    std::string file_;
    std::size_t line_ = 0;  // 0: the error is of the whole file
    std::string reason_;
};

// A value read from a file that the run cannot hold (error 6), told by what the value is and
// its characters: the serial "9e99" does not fit. Whoever reads the file knows the line the
// value stands on, and tells the error with the file and the line.
class ValueError : public RuntimeError {
public:
    explicit ValueError(std::string reason) : RuntimeError(kOverflow, {}, std::move(reason)) {}
};

// How a run ended; each maps to its own exit status.
enum class RunOutcome : int {
    Completed = 0,
    ErrorEnd = 1,         // fatal report or the general error message
    TerminalRefused = 2,  // the terminal cannot show 80x25
    InputEnded = 3,       // piped standard input ran out while a key was awaited
    OperatorEnded = 4,    // Escape at a confirmation question
};

// Thrown to end the run at once; files are closed and the terminal restored on the way out.
class RunEnded : public std::exception {
public:
    explicit RunEnded(RunOutcome outcome, std::string reason = {})
        : outcome_(outcome), reason_(std::move(reason)) {}
    RunOutcome outcome() const { return outcome_; }
    const std::string& reason() const { return reason_; }
    const char* what() const noexcept override { return reason_.c_str(); }

private:
    RunOutcome outcome_;
    std::string reason_;
};

// Thrown when SIGINT, SIGTERM or SIGHUP arrives while the tool waits for a key.
class Interrupted : public std::exception {
public:
    explicit Interrupted(int signalNumber) : signal_(signalNumber) {}
    int signalNumber() const { return signal_; }
    const char* what() const noexcept override { return "interrupted by a signal"; }

private:
    int signal_;
};

}  // namespace vhfedi
