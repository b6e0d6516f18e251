// The console when standard input is not a terminal: every byte of input is one key (byte 0
// and the byte after it form one two-character key) and the screen is written to standard
// output as a plain transcript. The end of input while a key is awaited ends the run.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace vhfedi {

// Writes what is printed on a screen as readable lines of text.
class Transcript : public ScreenObserver {
public:
    explicit Transcript(int fd);
    ~Transcript() override;
    void onPut(int row, int column, std::string_view characters) override;
    void onLineEnd(int newRow) override;
    void onClear() override;
    void flush();

private:
    // Room for `count` more characters after what waits, written out first when it is short.
    char* room(std::size_t count);
    void makeRoom(std::size_t count);

    int fd_;
    // What waits to be written: the first used_ bytes, in a buffer kept at its full size.
    std::string pending_;
    std::size_t used_ = 0;
    int row_ = 1;
    int nextColumn_ = 1;
    bool lineOpen_ = false;
};

class PipedConsole : public Console {
public:
    PipedConsole(int inputFd, int outputFd);
    ~PipedConsole() override;

    void waitForKey() override;
    Key readKey() override;
    void beep() override {}
    void showCursor(int, int) override {}

private:
    int nextByte();
    // The line on stderr when the input has ended while a key is awaited.
    std::string inputEndedReason() const;

    int inputFd_;
    Transcript transcript_;
    Key pending_;
    char buffer_[4096];
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    // Whether the input read so far held a byte 10 (Ctrl+Enter) and a byte 13 (Enter).
    bool heldLineFeed_ = false;
    bool heldEnter_ = false;
};

}  // namespace vhfedi
