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

#include "console/piped_console.h"
#include "console/signal_watch.h"
#include "console/terminal_console.h"
#include "conversion/conversion_run.h"
#include "dupes/dupe_sheet.h"
#include "edi/edi_writer.h"
#include "edi/recovery.h"
#include "run/command_line.h"
#include "textfiles/channels.h"
#include "textfiles/runtime_error.h"
#include "titlepage/recovery_stage.h"
#include "titlepage/title_page_dialogue.h"

namespace vhfedi {

void runStages(Console& console, Channels& channels);

namespace {

inline constexpr int kCallsignField = 4;   // names the EDI file
inline constexpr int kQsoCountField = 30;  // declared in the QSO records section

// The state of one run, handed from step to step. The channels outlive the console, so that
// they are closed (and a failed close reported) after the terminal is restored.
struct Run {
    Run(Console& c, Channels& ch)
        : console(c), channels(ch), titlePage(c, ch, recoveryStage), edi(c, ch, recoveryStage) {}
    Console& console;
    Channels& channels;
    ConversionRun conversion;
    DupeSheet dupes;
    RecoveryStage recoveryStage = RecoveryStage::None;
    TitlePageDialogue titlePage;
    EdiWriter edi;
};

// Runs one step and names the one that follows it.
Step runStep(Run& run, Step step) {
    switch (step) {
        case Step::Conversion:
            runConversion(run.console, run.channels, run.conversion, run.dupes);
            return Step::TitlePage;
        case Step::TitlePage:
            run.titlePage.startTitlePage();
            return Step::EdiHeader;
        case Step::NewTitlePage:
            run.titlePage.newTitlePage();
            return Step::EdiHeader;
        case Step::EdiHeader:
            run.edi.writeHeader(run.titlePage.value(kCallsignField));
            return Step::EdiRecords;
        case Step::EdiRecords:
            run.edi.writeQsoRecords(run.conversion.baseName, run.titlePage.value(kQsoCountField));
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
    throw RunEnded(RunOutcome::ErrorEnd, "vhfedi: " + error.description());
}

// Errors before the title page end the run with the fatal report; from the title page on the
// central handler restarts a step or ends the run. The failed step is never resumed.
void runSteps(Run& run) {
    Step step = Step::Conversion;
    while (step != Step::Done) {
        try {
            step = runStep(run, step);
        } catch (const RuntimeError& error) {
            if (run.recoveryStage == RecoveryStage::None) fatalReport(run.console, error);
            Recovery recovery{Step::Done, true};
            try {
                recovery = recover(run.console, run.recoveryStage, error);
            } catch (const RuntimeError& handlerError) {
                fatalReport(run.console, handlerError);
            }
            if (recovery.errorEnd) {
                throw RunEnded(RunOutcome::ErrorEnd, "vhfedi: " + error.description());
            }
            step = recovery.next;
        }
    }
}

}  // namespace

// The whole run on a console; the caller closes the channels afterwards.
void runStages(Console& console, Channels& channels) {
    Run run(console, channels);
    runSteps(run);
}

}  // namespace vhfedi

// The program itself; a fuzz target compiles this file without it and drives runStages.
#ifndef VHFEDI_NO_MAIN
namespace vhfedi {
namespace {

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
        runStages(*console, channels);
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
        std::fprintf(stderr, "vhfedi: closing the files failed: %s\n", error.description().c_str());
        if (ending.status == static_cast<int>(RunOutcome::Completed)) {
            ending.status = static_cast<int>(RunOutcome::ErrorEnd);
        }
    }
}

}  // namespace
}  // namespace vhfedi

int main(int argc, char** argv) {
    using namespace vhfedi;
    if (const auto status = answerCommandLine(argc, argv, stdout, stderr)) return *status;
    std::signal(SIGPIPE, SIG_IGN);
    SignalWatch signals;
    Channels channels;
    Ending ending = runWithConsole(channels);
    closeChannels(channels, ending);
    if (!ending.message.empty()) std::fprintf(stderr, "%s\n", ending.message.c_str());
    return ending.status;
}
#endif
