// One EDI QSO record: the 15 ";"-separated fields made from one line of the QSO exchange file.
#pragma once

#include <string>
#include <string_view>

#include "conversion/exchange_line.h"

namespace vhfedi {

// "2" CW both ways, "4" CW sent and SSB received, "3" SSB sent and CW received, "1" SSB both
// ways. A report counts as CW from the value 500 up (599, 579, 500), as SSB below it (59, 449,
// an empty report).
std::string modeCode(std::string_view sentReport, std::string_view receivedReport);

// The record line without its line end: the date as YYMMDD, the time, the call, the mode code,
// reports and serials, the locator, the points, and "D" in the last field for a dupe. A received
// serial of 000 and a locator that is not a full one are written as empty fields.
std::string formatEdiQsoRecord(const ExchangeFields& fields);

}  // namespace vhfedi
