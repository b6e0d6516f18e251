// The values the log offers for the title page: the contest days from its first and last QSO
// dates, and the designation of its band.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vhfedi {

// A QSO date DDMMYY as the title page's YYYYMMDD, with the catalogue's century and calendar; no
// value when it names no real day.
std::optional<std::string> titlePageDate(std::string_view ddmmyy);

// The designation field 10 takes for a band name (bandName: "144" gives "144 MHz", "1GH"
// "1,3 GHz"), for the bands of the catalogue that the log names.
std::optional<std::string> bandDesignation(std::string_view band);

}  // namespace vhfedi
