// The conversion stage: one pass over the log (<name>.dat or an ADIF file) writing the European VHF
// log <name>.log and the QSO exchange file <name>.asc, then the dupe sheet <name>.abc.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/bands.h"
#include "conversion/scoring.h"
#include "conversion/start_dialogue.h"

namespace vhfedi {

class Channels;
class Console;
class DupeSheet;
class InputFile;

inline constexpr int kQsosPerPage = 30;

// The files of the conversion: the log it reads, and the three it writes.
struct ConversionFiles {
    std::string dat;        // the log: the N6TR log, or an ADIF file
    std::string log;        // the European VHF log
    std::string exchange;   // the QSO exchange file
    std::string dupeSheet;  // the dupe sheet
};

// A band run on a log that holds no QSO line of its band, found before any file is written.
class NoQsoOnBand : public std::exception {
public:
    NoQsoOnBand(const std::string& dat, std::string_view band,
                const std::vector<BandCount>& logBands);
    // What the screen shows, as the fatal report shows an error's message.
    const std::string& screenLine() const { return screenLine_; }
    // The file, the band and the log's bands, for stderr: control bytes show as '?'.
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    std::string screenLine_;
    std::string description_;
};

// The bands of the QSO lines of a log read from its start, as the conversion finds them.
std::vector<BandCount> bandsOfLog(InputFile& dat);

// Runs the whole stage with the answers of the start dialogue and returns what it found. With a
// band (a band name), only the QSO lines of that band are converted, and the log is first read
// through for them: a log without one raises NoQsoOnBand before any file is opened for writing.
// An ADIF log (answers.adifLog) is read whole first, in blocks, its QSOs put in time order: they
// then take the path of the QSO lines. Its records that are no QSO are told in `adifSkips`, set
// as soon as the log is read (empty when none was skipped); a file without <EOR> is a data error
// of the log (error 6).
// Every file it opens is closed again when it returns; a file error propagates as a
// RuntimeError, the files opened so far staying open for the caller to close.
ConversionTotals runConversion(Console& console, Channels& channels, const StartAnswers& answers,
                               const ConversionFiles& files, std::string_view band,
                               DupeSheet& dupes, std::string* adifSkips = nullptr);

}  // namespace vhfedi
