// Keys from a pipe, the screen as a transcript.
#include "console/piped_console.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "console/signal_watch.h"
#include "textfiles/runtime_error.h"
#include "textfiles/text.h"

namespace vhfedi {

namespace {

// What the transcript shows for a byte: control and 8-bit characters would not read as text, so
// a placeholder stands for them.
char shownAs(char c) {
    const auto character = static_cast<unsigned char>(c);
    const bool readable = !isControlByte(character) && character < 128;
    return readable ? c : character == 0 ? ' ' : '.';
}

// Written out when this much is waiting, and whenever a key is awaited.
constexpr std::size_t kFlushSize = 64 * 1024;

}  // namespace

Transcript::Transcript(int fd) : fd_(fd), pending_(kFlushSize, '\0') {}

Transcript::~Transcript() {
    if (lineOpen_) *room(1) = '\n';
    flush();
}

char* Transcript::room(std::size_t count) {
    if (pending_.size() - used_ < count) makeRoom(count);
    char* const out = pending_.data() + used_;
    used_ += count;
    return out;
}

void Transcript::makeRoom(std::size_t count) {
    flush();
    // Only a put longer than the whole buffer (none the screen makes) needs more.
    if (pending_.size() < count) pending_.resize(count);
}

void Transcript::onPut(int row, int column, std::string_view characters) {
    if (characters.empty()) return;
    // Characters that do not follow the last ones start a new line, indented to their column.
    const bool follows = row == row_ && column == nextColumn_;
    const std::size_t lineBreak = !follows && lineOpen_ ? 1 : 0;
    const auto indent = static_cast<std::size_t>(follows ? 0 : std::max(column - 1, 0));
    char* out = room(lineBreak + indent + characters.size());
    out = std::fill_n(out, lineBreak, '\n');
    out = std::fill_n(out, indent, ' ');
    std::transform(characters.begin(), characters.end(), out, shownAs);
    row_ = row;
    nextColumn_ = column + static_cast<int>(characters.size());
    lineOpen_ = true;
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
        if (count <= 0) throw RunEnded(RunOutcome::InputEnded, inputEndedReason());
        position_ = 0;
        filled_ = static_cast<std::size_t>(count);
        const std::string_view bytes(buffer_, filled_);
        heldLineFeed_ = heldLineFeed_ || bytes.find('\n') != std::string_view::npos;
        heldEnter_ = heldEnter_ || bytes.find('\r') != std::string_view::npos;
        return static_cast<unsigned char>(buffer_[position_++]);
    }
}

std::string PipedConsole::inputEndedReason() const {
    std::string reason = "vhfedi: standard input ended while a key was awaited";
    // Keys written with echo or a here-document end their lines with LF, which is Ctrl+Enter:
    // no typed value was ever ended.
    if (heldLineFeed_ && !heldEnter_) {
        reason += "; it holds no Enter (byte 13, \\r): a \\n is Ctrl+Enter";
    }
    return reason;
}

// A signal ends the run at the next key asked for, though the key may have been read long before:
// a script's keys are all read at once.
void PipedConsole::waitForKey() {
    if (const int signal = SignalWatch::pending()) throw Interrupted(signal);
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
