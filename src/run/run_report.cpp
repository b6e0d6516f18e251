// What a run wrote, in one line.
#include "run/run_report.h"

#include "run/run.h"
#include "textfiles/runtime_error.h"
#include "textfiles/text.h"
#include "titlepage/working_file.h"

namespace vhfedi {

RunReport reportOf(const Run& run) {
    RunReport report;
    report.converted = run.converted;
    // The stage leaves None when a title page step begins and is not set back, so this stays true
    // for the rest of the run.
    report.titlePageStarted = run.recoveryStage != RecoveryStage::None;
    report.files = run.files();
    report.totalPoints = run.totals.totalPoints;
    report.ediFile = run.edi.fileName();
    report.ediWritten = run.edi.written();
    report.ediFailure = run.edi.failure();
    report.ediRecords = run.edi.recordCount();
    report.bands = run.totals.bands;
    report.adifSkips = run.adifSkips;
    return report;
}

// The order of the checks matters: a completed run comes first, then an EDI file that was named
// but not written, whatever ended the run. The later lines can therefore take it that a named EDI
// file was written.
std::string reportLine(const RunReport& report, RunEnd end) {
    const ConversionFiles files = report.files.conversion();
    const std::string converted = files.log + ", " + files.exchange + ", " + files.dupeSheet;
    if (end == RunEnd::Completed) {
        const std::string qsos =
            std::to_string(report.ediRecords) + (report.ediRecords == 1 ? " QSO" : " QSOs");
        // The points as the statistics of <name>.log print them.
        const std::string points = numberText(static_cast<double>(report.totalPoints));
        return "vhfedi: wrote " + report.ediFile + " (" + qsos + ", " + points + " points), " +
               converted;
    }
    // However the run ended, an earlier file of the name is as it was.
    if (!report.ediFile.empty() && !report.ediWritten) {
        return "vhfedi: " + report.ediFile + " was not written" +
               (report.ediFailure.empty() ? "" : ": " + report.ediFailure);
    }
    // Past this point the lines tell which files the conversion wrote, so without a finished
    // conversion, or for another kind of end, the result is empty.
    if (end != RunEnd::EndedEarly || !report.converted) return {};
    if (!report.titlePageStarted) {
        return "vhfedi: ended before the title page; wrote " + converted;
    }
    // A name here means that the EDI file is already written, and the message below would be
    // untrue.
    if (!report.ediFile.empty()) return {};
    return "vhfedi: ended before the EDI file was written; wrote " + converted +
           "; the title page so far is in " + report.files.workingFile().page + ": run " +
           report.files.command() + " again to go on";
}

// Lists each band with its count, then the commands that run them one by one. Fewer than two bands
// give no value.
std::optional<std::string> multiBandNotice(const std::vector<BandCount>& bands) {
    if (bands.size() < 2) return std::nullopt;
    std::string notice =
        "vhfedi: the log holds QSOs on " + std::to_string(bands.size()) + " bands (";
    std::vector<std::string> commands;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (i > 0) notice += ", ";
        notice += bands[i].band + ": " + std::to_string(bands[i].qsos);
        // A band that cannot be named on the command line is still counted in the list, but no
        // command is offered for it.
        if (isNameableBand(bands[i].band)) commands.push_back("vhfedi --band " + bands[i].band);
    }
    notice += "); an EDI file is for one band";
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // Three commands read ": run A, B and C", two read ": run A and B". The test for the first
        // comes before the test for the last, so a single command gets ": run " and not " and ".
        // With no commands the sentence ends at "one band".
        notice += i == 0 ? ": run " : i + 1 == commands.size() ? " and " : ", ";
        notice += commands[i];
    }
    // A band is what the log holds there: control bytes do not go to a terminal.
    return shownOnStderr(notice);
}

}  // namespace vhfedi
