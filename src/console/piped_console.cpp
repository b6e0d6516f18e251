// Keys from a pipe, the screen as a transcript.
#include "console/piped_console.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "console/signal_watch.h"
#include "textfiles/runtime_error.h"

namespace vhfedi {

namespace {

// What the transcript shows for a byte: control and 8-bit characters would not read as text, so
// a placeholder stands for them.
char shownAs(char c) {
    const auto character = static_cast<unsigned char>(c);
    if (character == 0) return ' ';
    if (character < 32 || character > 126) return '.';
    return c;
}

// Written out when this much is waiting, and whenever a key is awaited.
constexpr std::size_t kFlushSize = 64 * 1024;

}  // namespace

Transcript::Transcript(int fd) : fd_(fd) {
    pending_.reserve(kFlushSize);
}

Transcript::~Transcript() {
    if (lineOpen_) append(1, '\n');
    flush();
}

void Transcript::append(std::string_view text) {
    if (pending_.size() + text.size() > kFlushSize) flush();
    pending_.append(text);
}

void Transcript::append(std::size_t count, char character) {
    if (pending_.size() + count > kFlushSize) flush();
    pending_.append(count, character);
}

void Transcript::onPut(int row, int column, std::string_view characters) {
    if (characters.empty()) return;
    // Characters that do not follow the last ones start a new line, indented to their column.
    if (row != row_ || column != nextColumn_) {
        if (lineOpen_) append(1, '\n');
        append(static_cast<std::size_t>(column > 1 ? column - 1 : 0), ' ');
    }
    append(characters);
    const auto shown = pending_.end() - static_cast<std::ptrdiff_t>(characters.size());
    std::transform(shown, pending_.end(), shown, shownAs);
    row_ = row;
    nextColumn_ = column + static_cast<int>(characters.size());
    lineOpen_ = true;
}

void Transcript::onLineEnd(int newRow) {
    append(1, '\n');
    lineOpen_ = false;
    row_ = newRow;
    nextColumn_ = 1;
}

void Transcript::onClear() {
    if (lineOpen_) append(1, '\n');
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
