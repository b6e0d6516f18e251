// Keys from a pipe, the screen as a transcript.
#include "console/piped_console.h"

#include <unistd.h>

#include <cerrno>

#include "console/signal_watch.h"
#include "textfiles/runtime_error.h"

namespace vhfedi {

Transcript::~Transcript() {
    if (lineOpen_) pending_ += '\n';
    flush();
}

namespace {

// What the transcript shows for a byte: control and 8-bit characters would not read as text, so
// a placeholder stands for them.
char shownAs(unsigned char character) {
    if (character == 0) return ' ';
    if (character < 32 || character > 126) return '.';
    return static_cast<char>(character);
}

// Written out once this much is waiting, and whenever a key is awaited.
constexpr std::size_t kFlushSize = 64 * 1024;

}  // namespace

Transcript::Transcript(int fd) : fd_(fd) {
    // Room for what waits and the run that goes over the mark, so that appending does not
    // reallocate.
    pending_.reserve(kFlushSize + 4096);
}

void Transcript::moveTo(int row, int column) {
    if (row != row_ || column != nextColumn_) {
        if (lineOpen_) pending_ += '\n';
        pending_.append(static_cast<std::size_t>(column - 1), ' ');
    }
}

void Transcript::onPut(int row, int column, unsigned char character) {
    moveTo(row, column);
    pending_ += shownAs(character);
    row_ = row;
    nextColumn_ = column + 1;
    lineOpen_ = true;
    if (pending_.size() > kFlushSize) flush();
}

void Transcript::onPutRun(int row, int column, std::string_view characters) {
    if (characters.empty()) return;
    moveTo(row, column);
    // Appended whole; only a run holding a character that needs a placeholder is gone over
    // again (the test has no early exit, so that it vectorises).
    const std::size_t start = pending_.size();
    pending_.append(characters);
    bool plain = true;
    for (const char c : characters) plain &= static_cast<unsigned char>(c - 32) < 95;
    if (!plain) {
        for (std::size_t i = start; i < pending_.size(); ++i) {
            pending_[i] = shownAs(static_cast<unsigned char>(pending_[i]));
        }
    }
    row_ = row;
    nextColumn_ = column + static_cast<int>(characters.size());
    lineOpen_ = true;
    if (pending_.size() > kFlushSize) flush();
}

void Transcript::onLineEnd(int newRow) {
    pending_ += '\n';
    lineOpen_ = false;
    row_ = newRow;
    nextColumn_ = 1;
}

void Transcript::onClear() {
    if (lineOpen_) pending_ += '\n';
    lineOpen_ = false;
    row_ = 1;
    nextColumn_ = 1;
}

void Transcript::flush() {
    std::size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t count = ::write(fd_, pending_.data() + done, pending_.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;  // nobody reads the transcript any more: the run goes on
        done += static_cast<std::size_t>(count);
    }
    pending_.clear();
}

PipedConsole::PipedConsole(int inputFd, int outputFd) : inputFd_(inputFd), transcript_(outputFd) {
    screen().setObserver(&transcript_);
}

PipedConsole::~PipedConsole() {
    screen().setObserver(nullptr);
}

int PipedConsole::nextByte() {
    if (position_ < filled_) return static_cast<unsigned char>(buffer_[position_++]);
    transcript_.flush();
    for (;;) {
        if (const int signal = SignalWatch::pending()) throw Interrupted(signal);
        const ssize_t count = ::read(inputFd_, buffer_, sizeof buffer_);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            throw RunEnded(RunOutcome::InputEnded,
                           "vhfedi: standard input ended while a key was awaited");
        }
        position_ = 0;
        filled_ = static_cast<std::size_t>(count);
        return static_cast<unsigned char>(buffer_[position_++]);
    }
}

void PipedConsole::waitForKey() {
    if (!pending_.empty()) return;
    const int first = nextByte();
    pending_.assign(1, static_cast<char>(first));
    if (first == 0) pending_.push_back(static_cast<char>(nextByte()));
}

Key PipedConsole::readKey() {
    waitForKey();
    Key key;
    key.swap(pending_);
    return key;
}

}  // namespace vhfedi
