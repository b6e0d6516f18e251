// vhfedi: turns an N6TR contest log into the European VHF log, the QSO exchange file, the dupe
// sheet and the EDI contest file, in one pass of a console dialogue.
//
// Here the console is picked and the way the run ended becomes the exit status; the steps of the
// run are taken by the run loop.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "console/piped_console.h"
#include "console/signal_watch.h"
#include "console/terminal_console.h"
#include "run/command_line.h"
#include "run/run_loop.h"
#include "run/run_report.h"
#include "textfiles/channels.h"
#include "textfiles/runtime_error.h"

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
    RunEnd end = RunEnd::Completed;
};

RunEnd endOf(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::Completed:
            return RunEnd::Completed;
        case RunOutcome::InputEnded:
        case RunOutcome::OperatorEnded:
            return RunEnd::EndedEarly;
        case RunOutcome::ErrorEnd:
        case RunOutcome::TerminalRefused:
            break;
    }
    return RunEnd::Other;
}

Ending signalEnding(int signalNumber, RunEnd end) {
    return {128 + signalNumber, "vhfedi: interrupted by a signal", end};
}

// Runs every step with a console that is gone again when this returns, however the run ends.
Ending runWithConsole(Channels& channels, RunReport& report, const std::string& band) {
    try {
        std::unique_ptr<Console> console = makeConsole();
        runStages(*console, channels, &report, band);
        return {};
    } catch (const RunEnded& ended) {
        return {static_cast<int>(ended.outcome()), ended.reason(), endOf(ended.outcome())};
    } catch (const Interrupted& interrupted) {
        return signalEnding(interrupted.signalNumber(), RunEnd::EndedEarly);
    } catch (const std::exception& error) {
        return {static_cast<int>(RunOutcome::ErrorEnd), std::string("vhfedi: ") + error.what(),
                RunEnd::Other};
    }
}

// Every file keeps what was written to it; a file that cannot be closed fails the run.
void closeChannels(Channels& channels, Ending& ending) {
    const bool completed = ending.status == static_cast<int>(RunOutcome::Completed);
    try {
        channels.closeAll();
    } catch (const RuntimeError& error) {
        std::fprintf(stderr, "vhfedi: closing the files failed: %s\n", error.description().c_str());
        if (completed) {
            ending.status = static_cast<int>(RunOutcome::ErrorEnd);
            ending.end = RunEnd::Other;
        }
    } catch (const Interrupted& interrupted) {
        if (completed) ending = signalEnding(interrupted.signalNumber(), RunEnd::EndedEarly);
    }
}

// A signal that came while the last step wrote, or after it, when every file is written, ends
// the run as a signal does; what was written is told after it.
void seeLateSignal(Ending& ending) {
    const int signalNumber = SignalWatch::pending();
    if (signalNumber != 0 && ending.status == static_cast<int>(RunOutcome::Completed)) {
        ending = signalEnding(signalNumber, RunEnd::Completed);
    }
}

}  // namespace
}  // namespace vhfedi

int main(int argc, char** argv) {
    using namespace vhfedi;
    std::string band;
    if (const auto status = answerCommandLine(argc, argv, stdout, stderr, band)) return *status;
    std::signal(SIGPIPE, SIG_IGN);
    SignalWatch signals;
    SystemDisk disk(&signals);
    Channels channels(disk);
    RunReport report;
    Ending ending = runWithConsole(channels, report, band);
    closeChannels(channels, ending);
    seeLateSignal(ending);
    if (!ending.message.empty()) std::fprintf(stderr, "%s\n", ending.message.c_str());
    // What the run wrote comes after the line of its ending.
    const std::string written = reportLine(report, ending.end);
    if (!written.empty()) std::fprintf(stderr, "%s\n", written.c_str());
    // Records of an ADIF log that are no QSO, once the run has told its own lines.
    if (!report.adifSkips.empty()) std::fprintf(stderr, "%s\n", report.adifSkips.c_str());
    // Last on stderr, whatever else the run told: the files were written as for one band. A
    // band run converts one band.
    if (const auto notice = band.empty() ? multiBandNotice(report.bands) : std::nullopt) {
        std::fprintf(stderr, "%s\n", notice->c_str());
    }
    return ending.status;
}
