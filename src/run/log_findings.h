// What the run makes of the log's dates and bands beyond its files: the values offered on the
// title page, and the note on a log that holds more than one band.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/scoring.h"

namespace vhfedi {

// A QSO date DDMMYY as the title page's YYYYMMDD (years 00 to 79 are 20yy, 80 to 99 19yy); no
// value when it names no day of the calendar.
std::optional<std::string> titlePageDate(std::string_view ddmmyy);

// The designation of the band table for the band field of a QSO ("  144" gives "144 MHz");
// only 50, 144 and 432 MHz have one.
std::optional<std::string> bandDesignation(std::string_view bandField);

// The line that tells that an EDI file is for one band, when the log holds more than one. Control
// characters of a band field show as "?".
std::optional<std::string> multiBandNotice(const std::vector<BandCount>& bands);

}  // namespace vhfedi
