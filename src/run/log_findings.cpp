// The log's dates and bands as the title page and the end of the run show them.
#include "run/log_findings.h"

#include <array>

#include "textfiles/text.h"
#include "titlepage/catalogue.h"

namespace vhfedi {
namespace {

struct Designation {
    std::string_view bandField;
    std::string_view designation;
};
// The bands the logger writes that the band table names; the others are typed.
constexpr std::array<Designation, 3> kDesignations{{
    {"   50", "50 MHz"},
    {"  144", "144 MHz"},
    {"432  ", "432 MHz"},
}};

}  // namespace

std::optional<std::string> titlePageDate(std::string_view ddmmyy) {
    if (ddmmyy.size() != 6 || !isDigit(ddmmyy[4]) || !isDigit(ddmmyy[5])) return std::nullopt;
    const std::string_view century = ddmmyy[4] < '8' ? "20" : "19";
    std::string date;
    date.append(century).append(ddmmyy.substr(4, 2));
    date.append(ddmmyy.substr(2, 2)).append(ddmmyy.substr(0, 2));
    if (!isCalendarDate(date)) return std::nullopt;
    return date;
}

std::optional<std::string> bandDesignation(std::string_view bandField) {
    for (const Designation& band : kDesignations) {
        if (band.bandField == bandField) return std::string(band.designation);
    }
    return std::nullopt;
}

std::optional<std::string> multiBandNotice(const std::vector<BandCount>& bands) {
    if (bands.size() < 2) return std::nullopt;
    std::string notice =
        "vhfedi: the log holds QSOs on " + std::to_string(bands.size()) + " bands (";
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (i > 0) notice += ", ";
        notice += bands[i].band + ": " + std::to_string(bands[i].qsos);
    }
    // A band field is what the log holds there: control characters do not go to a terminal.
    for (char& c : notice) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) c = '?';
    }
    return notice + "); an EDI file is for one band: split the log by band";
}

}  // namespace vhfedi
