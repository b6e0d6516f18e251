// The console in a real terminal, on ncurses: raw keys without echo decoded to the key codes
// of the tool, an 80x25 area drawn from the screen model, the bell and a visible cursor. The
// terminal is restored when the object goes, whichever way the run ends.
#pragma once

#include <memory>

#include "console/console.h"

namespace vhfedi {

class TerminalConsole : public Console {
public:
    // Throws RunEnded(TerminalRefused) with a message when the window is smaller than 80x25.
    TerminalConsole();
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    void waitForKey() override;
    Key readKey() override;
    void beep() override;
    void showCursor(int firstLine, int lastLine) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace vhfedi
