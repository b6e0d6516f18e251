// The run loop: every step of a run and the way an error takes it on.
#include "run/run_loop.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/signal_watch.h"
#include "conversion/bands.h"
#include "conversion/conversion_run.h"
#include "run/log_offers.h"
#include "run/recovery.h"
#include "textfiles/runtime_error.h"
#include "textfiles/text.h"

namespace vhfedi {
namespace {

// An error that nothing handles: its message on a line of its own, then a key ends the run;
// `description` goes to stderr.
[[noreturn]] void fatalReport(Console& console, std::string_view message,
                              const std::string& description) {
    if (console.column() != 1) console.endLine();
    console.printLine(message);
    console.printLine("Hit any key to return to system");
    try {
        console.nextKey();
    } catch (const RunEnded&) {
        // Piped input that has ended: there is no key to wait for.
    }
    throw RunEnded(RunOutcome::ErrorEnd, "vhfedi: " + description);
}

[[noreturn]] void fatalReport(Console& console, const RuntimeError& error) {
    fatalReport(console, error.what(), error.description());
}

// An EDI file is for one band: a run without a band on a log of several asks before the title
// page whether to go on with every band in one file.
void askAboutBands(Console& console, const std::vector<BandCount>& bands) {
    std::string names;
    for (const BandCount& band : bands) {
        if (!names.empty()) names += ", ";
        names += band.band;
    }
    console.printLine("POZOR: DENIK MA SPOJENI NA VICE PASMECH: " + names);
    console.printLine("EDI SOUBOR JE PRO JEDNO PASMO, PRO KAZDE PASMO SPUSTTE vhfedi --band PASMO");
    console.printLine("POKRACOVAT SE VSEMI PASMY V JEDNOM SOUBORU? (A/N)");
    if (!console.askYes()) throw RunEnded(RunOutcome::OperatorEnded);
}

// What the conversion found is offered on the title page, so that the operator need not copy it
// from <name>.log: the contest days and the band where the log tells them (a band run's own
// band), the own locator, the count of valid QSOs (what CQSOs= claims: no dupes, a full
// locator), the points and, when there is one, the ODX.
void offerWhatTheLogShows(Run& run) {
    TitlePageDialogue& dialogue = run.titlePageDialogue;
    const ConversionTotals& totals = run.totals;
    if (const auto date = titlePageDate(totals.firstDate)) {
        dialogue.offer(TitlePage::kFirstDayField, *date);
    }
    if (const auto date = titlePageDate(totals.lastDate)) {
        dialogue.offer(TitlePage::kSecondDayField, *date);
    }
    // A band run converts the QSOs of its band alone, so the first QSO's band is the run's.
    if (const auto band = bandDesignation(bandName(totals.firstBand).view())) {
        dialogue.offer(TitlePage::kBandField, *band);
    }
    dialogue.offer(TitlePage::kOwnLocatorField, run.answers.ownLocator);
    dialogue.offer(TitlePage::kQsoCountField, std::to_string(totals.validCount));
    dialogue.offer(TitlePage::kPointsField, std::to_string(totals.totalPoints));
    if (totals.odxCall.empty()) return;
    dialogue.offer(TitlePage::kOdxCallField, trimRight(totals.odxCall));
    dialogue.offer(TitlePage::kOdxLocatorField, totals.odxLocator);
    dialogue.offer(TitlePage::kOdxPointsField, std::to_string(totals.odxPoints));
}

}  // namespace

Step runStep(Run& run, Step step) {
    Console& console = run.console;
    switch (step) {
        case Step::StartDialogue:
            run.answers = runStartDialogue(console, run.channels.disk());
            return Step::Conversion;
        case Step::Conversion:
            run.totals = runConversion(console, run.channels, run.answers, run.files().conversion(),
                                       run.band, run.dupes, &run.adifSkips);
            run.converted = true;
            offerWhatTheLogShows(run);
            return Step::BandQuestion;
        case Step::BandQuestion:
            if (run.band.empty() && run.totals.bands.size() > 1) {
                askAboutBands(console, run.totals.bands);
            }
            return Step::TitlePage;
        case Step::TitlePage:
            run.recoveryStage = RecoveryStage::TitlePage;
            run.titlePageDialogue.startTitlePage();
            run.remarks.begin(run.titlePageDialogue.keptRemarks());
            return Step::Remarks;
        case Step::NewTitlePage:
            run.recoveryStage = RecoveryStage::TitlePage;
            run.titlePageDialogue.newTitlePage();
            run.remarks.begin();
            return Step::Remarks;
        case Step::Remarks:
            run.recoveryStage = RecoveryStage::Remarks;
            run.remarks.keyLoop();
            console.endLine();
            console.printLine("KOMENTAR USPESNE VYTVOREN");
            run.channels.closeAll();
            return Step::EdiHeader;
        case Step::EdiHeader:
            run.recoveryStage = RecoveryStage::EdiHeader;
            run.edi.writeHeader(run.files().edi(run.titlePage.value(TitlePage::kCallsignField)),
                                run.files().workingFile().page);
            console.printLine("TITULNI LIST VE FORMATU EDI USPESNE VYTVOREN");
            return Step::EdiRecords;
        case Step::EdiRecords:
            run.recoveryStage = RecoveryStage::EdiRecords;
            run.edi.closeWorkingFile();
            run.edi.writeQsoRecords(run.files().conversion().exchange);
            // A signal while the records were written ends the run before the file takes the
            // place of an earlier one.
            if (const int signal = SignalWatch::pending()) throw Interrupted(signal);
            run.edi.putInPlace();
            console.printLine("DENIK ZE ZAVODU USPESNE PREVEDEN DO FORMATU EDI");
            run.channels.closeAll();
            return Step::Done;
        case Step::Done:
            break;
    }
    return Step::Done;
}

void runSteps(Run& run, Step first, Step stop) {
    Step step = first;
    while (step != Step::Done && step != stop) {
        try {
            step = runStep(run, step);
        } catch (const NoQsoOnBand& noQso) {
            fatalReport(run.console, noQso.screenLine(), noQso.description());
        } catch (const RuntimeError& error) {
            run.lastError = error;
            // What is no plain file takes the report that names its error at every stage: no
            // restart can mend it, and the general message would hide what is wrong.
            if (run.recoveryStage == RecoveryStage::None || error.code() == kPathFileAccessError) {
                fatalReport(run.console, error);
            }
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
        // A step that asks for no key would let a signal go unseen to the end of the run. Once
        // the last step is done every file is written: the caller tells the signal then.
        if (step == Step::Done) break;
        if (const int signal = SignalWatch::pending()) throw Interrupted(signal);
    }
}

void runStages(Console& console, Channels& channels, RunReport* report, const std::string& band) {
    Run run(console, channels, band);
    try {
        runSteps(run);
    } catch (...) {
        if (report != nullptr) *report = reportOf(run);
        throw;
    }
    if (report != nullptr) *report = reportOf(run);
}

}  // namespace vhfedi
