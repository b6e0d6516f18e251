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
    report.baseName = run.answers.baseName;
    report.totalPoints = run.totals.totalPoints;
    report.ediFile = run.edi.fileName();
    report.ediRecords = run.edi.recordCount();
    report.bands = run.totals.bands;
    return report;
}

std::string reportLine(const RunReport& report, RunEnd end) {
    const std::string converted =
        report.baseName + ".log, " + report.baseName + ".asc, " + report.baseName + ".abc";
    if (end == RunEnd::Completed) {
        const std::string qsos =
            std::to_string(report.ediRecords) + (report.ediRecords == 1 ? " QSO" : " QSOs");
        // The points as the statistics of <name>.log print them.
        const std::string points = numberText(static_cast<double>(report.totalPoints));
        return "vhfedi: wrote " + report.ediFile + " (" + qsos + ", " + points + " points), " +
               converted;
    }
    if (end == RunEnd::EndedEarly && report.converted && report.ediFile.empty()) {
        return "vhfedi: ended before the EDI file was written; wrote " + converted +
               "; the title page so far is in " + WorkingFile::kName +
               ": run vhfedi again to go on";
    }
    return {};
}

std::optional<std::string> multiBandNotice(const std::vector<BandCount>& bands) {
    if (bands.size() < 2) return std::nullopt;
    std::string notice =
        "vhfedi: the log holds QSOs on " + std::to_string(bands.size()) + " bands (";
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (i > 0) notice += ", ";
        notice += bands[i].band + ": " + std::to_string(bands[i].qsos);
    }
    // A band field is what the log holds there: control bytes do not go to a terminal.
    return shownOnStderr(notice) + "); an EDI file is for one band: split the log by band";
}

}  // namespace vhfedi
