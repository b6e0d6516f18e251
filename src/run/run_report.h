// The line on stderr that tells, once the terminal is restored, which files a run wrote: the
// last screen of a run in a terminal goes with the terminal, and a run ended with Escape shows
// nothing that says where the work went.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "conversion/bands.h"
#include "run/run_files.h"

namespace vhfedi {

struct Run;

// What a run had written when it ended.
struct RunReport {
    bool converted = false;         // <name>.log, <name>.asc and <name>.abc are written
    bool titlePageStarted = false;  // the title page stage has begun
    RunFiles files;                 // the names of the run's files
    std::int64_t totalPoints = 0;
    std::string ediFile;           // empty until the EDI file is begun
    bool ediWritten = false;       // the EDI file took the place of its name
    std::string ediFailure;        // why it was not, when an error with a reason stopped it
    std::int64_t ediRecords = 0;   // the N of its "[QSORecords;N]" line
    std::vector<BandCount> bands;  // of the converted log, in the order it first has them
    std::string adifSkips;         // the line of an ADIF log's skipped records; empty for none
};

RunReport reportOf(const Run& run);

// How a run ended, as far as the line goes.
enum class RunEnd {
    Completed,   // every file written
    EndedEarly,  // Escape, the end of the input or a signal
    Other,       // a run-time error, or a terminal that was refused: its own line says it all
};

// The line, without its line end; empty when there is nothing to tell.
std::string reportLine(const RunReport& report, RunEnd end);

// The line that tells that an EDI file is for one band, when the log holds more than one, with
// the commands that write a file for each band that `--band` can name. Control bytes of a band
// show as "?". For a run without a band: a band run's log is one band.
std::optional<std::string> multiBandNotice(const std::vector<BandCount>& bands);

}  // namespace vhfedi
