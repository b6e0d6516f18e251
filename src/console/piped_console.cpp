// Keys from a pipe, the screen as a transcript.
#include "console/piped_console.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "console/signal_watch.h"
#include "textfiles/line_builder.h"
#include "textfiles/runtime_error.h"

namespace vhfedi {

Transcript::~Transcript() {
    if (lineOpen_) *room(1) = '\n';
    flush();
}

namespace {

// What the transcript shows for a byte: control and 8-bit characters would not read as text, so
// a placeholder stands for them.
constexpr char shownAs(unsigned char character) {
    if (character == 0) return ' ';
    if (character < 32 || character > 126) return '.';
    return static_cast<char>(character);
}

// shownAs for every byte, for short runs taken a byte at a time without a branch.
constexpr std::array<char, 256> kShownAs = [] {
    std::array<char, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = shownAs(static_cast<unsigned char>(i));
    return table;
}();

// The blanks before a run that starts a line further right: at most a row's worth.
constexpr std::string_view kBlankRow =
    "                                                                                ";
static_assert(kBlankRow.size() == 80);

void putBlanks(char* out, std::size_t count) {
    if (count <= kBlankRow.size()) {
        copyFew(out, kBlankRow.data(), count);
    } else {
        std::memset(out, ' ', count);
    }
}

// Written out when this much is waiting, and whenever a key is awaited.
constexpr std::size_t kFlushSize = 64 * 1024;

}  // namespace

Transcript::Transcript(int fd) : fd_(fd), pending_(kFlushSize, '\0') {}

inline char* Transcript::room(std::size_t count) {
    if (pending_.size() - used_ < count) {
        flush();
        // Only a put longer than the whole buffer (none the screen makes) needs more.
        if (pending_.size() < count) pending_.resize(count);
    }
    char* out = pending_.data() + used_;
    used_ += count;
    return out;
}

[[gnu::always_inline]] inline char* Transcript::moveTo(int row, int column, std::size_t count) {
    if (row == row_ && column == nextColumn_) return room(count);
    const std::size_t lineBreak = lineOpen_ ? 1 : 0;
    const auto indent = static_cast<std::size_t>(column > 1 ? column - 1 : 0);
    char* out = room(lineBreak + indent + count);
    if (lineOpen_) *out++ = '\n';
    putBlanks(out, indent);
    return out + indent;
}

void Transcript::onPut(int row, int column, unsigned char character) {
    *moveTo(row, column, 1) = shownAs(character);
    row_ = row;
    nextColumn_ = column + 1;
    lineOpen_ = true;
}

[[gnu::always_inline]] inline void Transcript::putShown(char* out, std::string_view characters) {
    // A few characters (a serial) one by one through the table; a longer run copied whole, and
    // gone over again only when it holds a character that needs a placeholder.
    if (characters.size() < 8) {
        for (std::size_t i = 0; i < characters.size(); ++i) {
            out[i] = kShownAs[static_cast<unsigned char>(characters[i])];
        }
        return;
    }
    copyFew(out, characters.data(), characters.size());
    if (!isPlainText(characters)) {
        for (std::size_t i = 0; i < characters.size(); ++i) {
            out[i] = shownAs(static_cast<unsigned char>(out[i]));
        }
    }
}

void Transcript::onPutRun(int row, int column, std::string_view characters) {
    if (characters.empty()) return;
    putShown(moveTo(row, column, characters.size()), characters);
    row_ = row;
    nextColumn_ = column + static_cast<int>(characters.size());
    lineOpen_ = true;
}

// One room for the move, the run and the line end. A plain run (checked by the screen) is
// copied as it is.
[[gnu::always_inline]] inline void Transcript::putRunAndLineEnd(int row, int column,
                                                                std::string_view characters,
                                                                int newRow, bool plain) {
    if (characters.empty()) {
        onLineEnd(newRow);
        return;
    }
    char* const out = moveTo(row, column, characters.size() + 1);
    if (plain) {
        copyFew(out, characters.data(), characters.size());
    } else {
        putShown(out, characters);
    }
    out[characters.size()] = '\n';
    lineOpen_ = false;
    row_ = newRow;
    nextColumn_ = 1;
}

void Transcript::onRunAndLineEnd(int row, int column, std::string_view characters, int newRow) {
    putRunAndLineEnd(row, column, characters, newRow, false);
}

void Transcript::onPlainRunAndLineEnd(int row, int column, std::string_view characters,
                                      int newRow) {
    putRunAndLineEnd(row, column, characters, newRow, true);
}

void Transcript::onLineEnd(int newRow) {
    *room(1) = '\n';
    lineOpen_ = false;
    row_ = newRow;
    nextColumn_ = 1;
}

void Transcript::onClear() {
    if (lineOpen_) *room(1) = '\n';
    lineOpen_ = false;
    row_ = 1;
    nextColumn_ = 1;
}

void Transcript::flush() {
    std::size_t done = 0;
    while (done < used_) {
        const ssize_t count = ::write(fd_, pending_.data() + done, used_ - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;  // nobody reads the transcript any more: the run goes on
        done += static_cast<std::size_t>(count);
    }
    used_ = 0;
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
