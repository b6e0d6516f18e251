// Placeholder until the ncurses backend lands.
#include "console/terminal_console.h"

#include "console/runtime_error.h"

namespace vhfedi {

struct TerminalConsole::State {};

TerminalConsole::TerminalConsole() {
    throw RunEnded(RunOutcome::TerminalRefused, "vhfedi: the terminal console is not built yet");
}
TerminalConsole::~TerminalConsole() = default;
void TerminalConsole::waitForKey() {}
Key TerminalConsole::readKey() { return {}; }
void TerminalConsole::beep() {}
void TerminalConsole::showCursor(int, int) {}

}  // namespace vhfedi
