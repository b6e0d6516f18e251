// vhfedi: turns an N6TR contest log into the European VHF log, the QSO exchange file, the dupe
// sheet and the EDI contest file, in one pass of a console dialogue.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>

#include "console/channels.h"
#include "console/piped_console.h"
#include "console/runtime_error.h"
#include "console/signal_watch.h"
#include "console/terminal_console.h"

int main() {
    using namespace vhfedi;
    std::signal(SIGPIPE, SIG_IGN);
    SignalWatch signals;
    std::unique_ptr<Console> console;
    try {
        if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
            console = std::make_unique<TerminalConsole>();
        } else {
            console = std::make_unique<PipedConsole>(STDIN_FILENO, STDOUT_FILENO);
        }
    } catch (const RunEnded& ended) {
        std::fprintf(stderr, "%s\n", ended.reason().c_str());
        return static_cast<int>(ended.outcome());
    }
    return 0;
}
