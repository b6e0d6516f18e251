// Reading an N6TR contest log: which lines are QSOs, where their fields start, and the fields
// themselves with the month table, the band mapping and the serial rule.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "conversion/qso_record.h"

namespace vhfedi {

class InputFile;

// A line that may be a QSO: not empty, a digit first, and its first four characters not
// those of the log title.
bool isQsoCandidate(std::string_view line, std::string_view logTitle);

// S, the length of the band prefix: the position before the first of positions 1 to 4 whose
// character code is above 64. A microwave band code holding letters ("1GH", "10G") ends where
// the mode text ("CW", "SSB", "DIG", "FM") begins, when one begins within the next three
// positions. No value when no position qualifies.
std::optional<int> findStartColumn(std::string_view line);

// The month number of a month name ("Jan" to "Dec", exactly so); no value for any other text.
std::optional<std::string_view> monthDigitsFor(std::string_view monthName);

// The band prefix in its 5-character field, then the field "6" shown as 50 and "2" as 144.
FixedText<5> mapBand(std::string_view prefix);

// The digits of a serial field, its text read as `value` reads it: a serial from 1000 to 9999
// keeps its four, rounded ("1043", "1e3" gives "1000"); any other keeps the second to fourth
// characters of the number text of serial + 1000 ("7" gives "007", "10043" gives "104", "-5"
// gives "95"). A number too large for a number text is a ValueError.
using SerialDigits = FixedText<4>;
SerialDigits serialDigits(std::string_view serialText);

// The sent or received field of a QSO: the report's first three characters (blank-padded), then
// the serial rule's digits of the four-character serial column: a blank and three digits, or the
// four of a serial from 1000 to 9999.
FixedText<7> reportAndSerial(std::string_view report, std::string_view serialColumn);

// The date field: day, month digits and year, two characters each (blank-padded), in this order.
FixedText<6> qsoDate(std::string_view day, std::string_view monthDigits, std::string_view year);

// The month number the dates use, carried over from line to line; until a month is read it is
// empty and the dates hold blanks in its place.
using MonthDigits = FixedText<2>;

// The date DDMMYY of a QSO line with start column S, as parseQsoLine takes it: monthDigits is
// taken from the line's month name when it is one of the twelve, and kept as it was otherwise.
FixedText<6> qsoDate(std::string_view line, int startColumn, MonthDigits& monthDigits);

// Cuts a QSO line with start column S into its fields. monthDigits is taken from the line's
// month name when it is one of the twelve, and kept as it was otherwise; the date uses it.
QsoRecord parseQsoLine(std::string_view line, int startColumn, MonthDigits& monthDigits);

// Reads items from the log until one is a QSO line, and gives its start column with the line in
// `line`; no value at the end of the input.
// Only an item that starts its line is a candidate: one after a comma is passed over, and so is
// a candidate without a start column.
std::optional<int> nextQsoLine(InputFile& input, std::string_view logTitle, std::string& line);

}  // namespace vhfedi
