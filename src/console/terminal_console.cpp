// The terminal backend: ncurses draws the screen model, keys are read from standard input as raw
// bytes and decoded here, the wait for a key blocks in poll next to the signal pipe.
#include "console/terminal_console.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/key_decoder.h"
#include "console/signal_watch.h"
#include "textfiles/runtime_error.h"
#include "textfiles/text.h"

namespace vhfedi {
namespace {

using Clock = std::chrono::steady_clock;

// How long an Escape byte waits for the rest of a sequence before it counts as the Escape key.
constexpr auto kEscapeDelay = std::chrono::milliseconds(40);

// Control and 8-bit bytes would act on the terminal or show as a different glyph on each
// terminal: they are drawn as a question mark in reverse video.
chtype glyphOf(unsigned char byte) {
    if (byte == 0) return ' ';
    if (isControlByte(byte) || byte >= 128) return '?' | A_REVERSE;
    return byte;
}

// The screen as plain text, up to its last row that holds anything, each byte as it is drawn.
std::string plainText(const Screen& model) {
    std::string all;
    std::string emptyRows;  // written only when a row with text follows them
    for (int r = 1; r <= Screen::kRows; ++r) {
        std::string line;
        for (int c = 1; c <= Screen::kColumns; ++c) {
            line += static_cast<char>(glyphOf(model.cell(r, c)) & A_CHARTEXT);
        }
        line.erase(line.find_last_not_of(' ') + 1);
        if (line.empty()) {
            emptyRows += '\n';
            continue;
        }
        all += emptyRows + line + '\n';
        emptyRows.clear();
    }
    return all;
}

unsigned char eraseCharacter() {
    termios settings{};
    if (::tcgetattr(STDIN_FILENO, &settings) != 0) return keys::kCtrlBackspace;
    return settings.c_cc[VERASE];
}

std::string windowTooSmall(int columns, int rows) {
    return "vhfedi: the window has " + std::to_string(columns) + " columns and " +
           std::to_string(rows) + " rows; it needs at least " + std::to_string(Screen::kColumns) +
           " columns and " + std::to_string(Screen::kRows) + " rows";
}

// The ncurses screen for the life of the console; endwin restores the terminal's own settings.
class CursesSession {
public:
    CursesSession() : screen_(openScreen()) {
        if (screen_ == nullptr) {
            const char* type = std::getenv("TERM");
            throw RunEnded(RunOutcome::TerminalRefused,
                           std::string("vhfedi: the terminal type \"") + (type ? type : "") +
                               "\" is not known");
        }
    }
    ~CursesSession() {
        ::endwin();
        ::delscreen(screen_);
    }
    CursesSession(const CursesSession&) = delete;
    CursesSession& operator=(const CursesSession&) = delete;

private:
    static SCREEN* openScreen() {
        // The window's own size decides, not LINES and COLUMNS left in the environment.
        ::use_tioctl(TRUE);
        return ::newterm(nullptr, stdout, stdin);
    }

    SCREEN* screen_;
};

}  // namespace

struct TerminalConsole::State : ScreenObserver {
    explicit State(Screen& model);
    ~State() override { model.setObserver(nullptr); }

    void onPut(int row, int, std::string_view characters) override {
        if (!characters.empty()) dirty.set(row - 1);
    }
    // A line end at the last row may have scrolled the whole screen.
    void onLineEnd(int newRow) override {
        if (newRow == Screen::kRows) dirty.set();
    }
    void onClear() override { dirty.set(); }

    void render();
    void readInput(int timeoutMs);
    void followWindowSize();
    int escapeWaitMs() const;

    CursesSession curses;
    Screen& model;
    KeyDecoder decoder;
    std::bitset<Screen::kRows> dirty;
    int shownRow = 0;
    int shownColumn = 0;
    Clock::time_point lastByte;
};

TerminalConsole::State::State(Screen& screenModel) : model(screenModel), decoder(eraseCharacter()) {
    const int rows = ::getmaxy(stdscr);
    const int columns = ::getmaxx(stdscr);
    if (rows < Screen::kRows || columns < Screen::kColumns) {
        throw RunEnded(RunOutcome::TerminalRefused, windowTooSmall(columns, rows));
    }
    const char* cursorAddress = ::tigetstr(const_cast<char*>("cup"));
    if (cursorAddress == nullptr || cursorAddress == reinterpret_cast<char*>(-1)) {
        throw RunEnded(RunOutcome::TerminalRefused,
                       "vhfedi: the terminal cannot place the cursor (TERM is dumb or unknown)");
    }
    ::cbreak();  // Ctrl+C and Ctrl+Z keep their signals
    ::noecho();
    ::nonl();         // Enter arrives as CR, Ctrl+J as LF
    ::typeahead(-1);  // an update is never cut short by pending keys
    // Ctrl+\ would end the run by SIGQUIT without restoring the terminal: it becomes a key.
    termios settings{};
    if (::tcgetattr(STDOUT_FILENO, &settings) == 0) {
        settings.c_cc[VQUIT] = _POSIX_VDISABLE;
        ::tcsetattr(STDOUT_FILENO, TCSANOW, &settings);
    }
    ::def_prog_mode();  // so that a resume after Ctrl+Z brings these settings back
    ::wclear(stdscr);
    dirty.set();
    model.setObserver(this);
}

void TerminalConsole::State::render() {
    const int row = model.cursorRow();
    const int column = std::min(model.column(), Screen::kColumns);  // 81: the row is full
    if (dirty.none() && row == shownRow && column == shownColumn) return;
    chtype line[Screen::kColumns];
    for (int r = 0; r < Screen::kRows; ++r) {
        if (!dirty.test(r)) continue;
        for (int c = 0; c < Screen::kColumns; ++c) line[c] = glyphOf(model.cell(r + 1, c + 1));
        ::mvwaddchnstr(stdscr, r, 0, line, Screen::kColumns);
    }
    dirty.reset();
    ::wmove(stdscr, row - 1, column - 1);
    ::wrefresh(stdscr);
    shownRow = row;
    shownColumn = column;
}

// After a window size change the area is drawn afresh; a window too small now just cuts it off.
void TerminalConsole::State::followWindowSize() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0) return;
    if (!::is_term_resized(size.ws_row, size.ws_col)) return;
    ::resizeterm(size.ws_row, size.ws_col);
    ::clearok(curscr, TRUE);
    dirty.set();
    shownRow = 0;
}

int TerminalConsole::State::escapeWaitMs() const {
    if (!decoder.awaitingMore()) return -1;
    const auto left = kEscapeDelay - (Clock::now() - lastByte);
    return static_cast<int>(
        std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
}

// Waits up to timeoutMs (-1: no limit) for bytes and feeds them to the decoder; the signal pipe
// ends the wait as well.
void TerminalConsole::State::readInput(int timeoutMs) {
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {SignalWatch::wakeFd(), POLLIN, 0}};
    const int ready = ::poll(watched, 2, timeoutMs);
    if (const int signal = SignalWatch::pending()) throw Interrupted(signal);
    if (ready < 0) {
        if (errno == EINTR) followWindowSize();  // SIGWINCH, or the resume after Ctrl+Z
        return;
    }
    if (watched[0].revents != 0) {
        unsigned char bytes[256];
        const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (count > 0) {
            decoder.feed(std::string_view(reinterpret_cast<const char*>(bytes),
                                          static_cast<std::size_t>(count)));
            lastByte = Clock::now();
            return;
        }
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
        throw RunEnded(RunOutcome::InputEnded,
                       "vhfedi: the terminal was closed while a key was awaited");
    }
    if (decoder.awaitingMore() && Clock::now() - lastByte >= kEscapeDelay) decoder.timeOut();
}

TerminalConsole::TerminalConsole() : state_(std::make_unique<State>(screen())) {
    state_->render();
}

// The alternate screen goes with ncurses, and with it the last messages of the run (the closing
// message, the general error), which no key wait has drawn: the last screen is written again on
// the terminal's own screen once that is back, where it stays in view.
TerminalConsole::~TerminalConsole() {
    const std::string last = plainText(screen());
    state_.reset();
    std::fwrite(last.data(), 1, last.size(), stdout);
    std::fflush(stdout);
}

void TerminalConsole::waitForKey() {
    while (!state_->decoder.hasKey()) {
        state_->render();
        state_->readInput(state_->escapeWaitMs());
    }
}

Key TerminalConsole::readKey() {
    if (const int signal = SignalWatch::pending()) throw Interrupted(signal);
    state_->render();
    if (!state_->decoder.hasKey()) state_->readInput(0);
    return state_->decoder.takeKey();
}

void TerminalConsole::beep() {
    ::beep();
}

// A terminal offers no cursor shapes by scan line: the normal visible cursor stands for them.
void TerminalConsole::showCursor(int, int) {
    ::curs_set(1);
    state_->shownRow = 0;  // the next render sends it on
}

}  // namespace vhfedi
