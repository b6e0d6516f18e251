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
    // Appends to what waits, written out first when the text would take it past its size.
    void append(std::string_view text);
    void append(std::size_t count, char character);

    int fd_;
    std::string pending_;  // what waits to be written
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

    int inputFd_;
    Transcript transcript_;
    Key pending_;
    char buffer_[4096];
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
};

}  // namespace vhfedi
