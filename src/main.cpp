// vhfedi: turns an N6TR contest log into the European VHF log, the QSO exchange file, the dupe
// sheet and the EDI contest file, in one pass of a console dialogue.
//
// The run is a sequence of steps driven from here: each step returns the one that follows it.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "console/channels.h"
#include "console/piped_console.h"
#include "console/runtime_error.h"
#include "console/signal_watch.h"
#include "console/terminal_console.h"
#include "conversion/conversion_run.h"
#include "dupes/dupe_sheet.h"
#include "titlepage/recovery_stage.h"

namespace vhfedi {
namespace {

enum class Step {
    Conversion,  // start dialogue, <name>.log, <name>.asc and the dupe sheet <name>.abc
    Done,
};

// The state of one run, handed from step to step. The channels outlive the console, so that
// they are closed (and a failed close reported) after the terminal is restored.
struct Run {
    Run(Console& c, Channels& ch) : console(c), channels(ch) {}
    Console& console;
    Channels& channels;
    ConversionRun conversion;
    DupeSheet dupes;
    RecoveryStage recoveryStage = RecoveryStage::None;
};

Step runStep(Run& run, Step step) {
    switch (step) {
        case Step::Conversion:
            runConversion(run.console, run.channels, run.conversion, run.dupes);
            return Step::Done;
        case Step::Done:
            break;
    }
    return Step::Done;
}

// An error that nothing handles: its message on a line of its own, then a key ends the run.
[[noreturn]] void fatalReport(Console& console, const RuntimeError& error) {
    if (console.column() != 1) console.endLine();
    console.printLine(error.what());
    console.printLine("Hit any key to return to system");
    try {
        console.nextKey();
    } catch (const RunEnded&) {
        // Piped input that has ended: there is no key to wait for.
    }
    throw RunEnded(RunOutcome::ErrorEnd);
}

void runSteps(Run& run) {
    Step step = Step::Conversion;
    while (step != Step::Done) {
        try {
            step = runStep(run, step);
        } catch (const RuntimeError& error) {
            // Until the title page stage nothing recovers from an error.
            fatalReport(run.console, error);
        }
    }
}

std::unique_ptr<Console> makeConsole() {
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
        return std::make_unique<TerminalConsole>();
    }
    return std::make_unique<PipedConsole>(STDIN_FILENO, STDOUT_FILENO);
}

// How the run ended: the exit status, and what to tell on stderr once the console is gone.
struct Ending {
    int status = static_cast<int>(RunOutcome::Completed);
    std::string message;
};

// Runs every step with a console that is gone again when this returns, however the run ends.
Ending runWithConsole(Channels& channels) {
    try {
        std::unique_ptr<Console> console = makeConsole();
        Run run(*console, channels);
        runSteps(run);
        return {};
    } catch (const RunEnded& ended) {
        return {static_cast<int>(ended.outcome()), ended.reason()};
    } catch (const Interrupted& interrupted) {
        return {128 + interrupted.signalNumber(), "vhfedi: interrupted by a signal"};
    } catch (const std::exception& error) {
        return {static_cast<int>(RunOutcome::ErrorEnd), std::string("vhfedi: ") + error.what()};
    }
}

// Every file keeps what was written to it; a file that cannot be closed fails the run.
void closeChannels(Channels& channels, Ending& ending) {
    try {
        channels.closeAll();
    } catch (const RuntimeError& error) {
        std::fprintf(stderr, "vhfedi: closing the files failed: %s\n", error.what());
        if (ending.status == static_cast<int>(RunOutcome::Completed)) {
            ending.status = static_cast<int>(RunOutcome::ErrorEnd);
        }
    }
}

}  // namespace
}  // namespace vhfedi

int main() {
    using namespace vhfedi;
    std::signal(SIGPIPE, SIG_IGN);
    SignalWatch signals;
    Channels channels;
    Ending ending = runWithConsole(channels);
    closeChannels(channels, ending);
    if (!ending.message.empty()) std::fprintf(stderr, "%s\n", ending.message.c_str());
    return ending.status;
}
