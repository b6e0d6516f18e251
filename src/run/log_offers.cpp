// The log's dates and band as the title page offers them.
#include "run/log_offers.h"

#include "textfiles/text.h"
#include "titlepage/catalogue.h"

namespace vhfedi {

std::optional<std::string> titlePageDate(std::string_view ddmmyy) {
    if (ddmmyy.size() != 6) return std::nullopt;
    // Only the order of the parts changes, with the year widened: 060724 becomes 2024, then 07,
    // then 06. The size check above keeps every substr within the string.
    std::string date = withCentury(ddmmyy.substr(4, 2));
    date.append(ddmmyy.substr(2, 2)).append(ddmmyy.substr(0, 2));
    if (!calendarDate(date)) return std::nullopt;
    return date;
}

std::optional<std::string> bandDesignation(std::string_view band) {
    for (const Band& known : bands()) {
        // Entries with an empty logBand are skipped, otherwise an empty band name would match
        // them.
        if (!known.logBand.empty() && known.logBand == band) return std::string(known.designation);
    }
    return std::nullopt;
}

}  // namespace vhfedi
