// The head of the EDI contest file: its name taken from the station's callsign, and the 36 header
// lines built from the 48 title page values under their keys.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace vhfedi {

// The file name without ".edi": a prefix of one or two characters before a "/" is dropped and
// whatever follows a later "/" is cut off, so OK/DL1ABC/P becomes DL1ABC.
std::string ediFileName(std::string_view callsign);

// The EDI file itself: ediFileName, then `bandSuffix` (a band run's "-432", else empty) and
// ".edi", the one ending besides ".txt" that the robots' upload forms take. A name that is empty
// (an empty callsign, "AB//") or begins with "." would make a file that a listing hides: the
// file is named after the log, `logName`, then.
std::string ediFile(std::string_view callsign, std::string_view logName,
                    std::string_view bandSuffix = {});

// One header line: its EDI key (numbered as in the title page catalogue) and the title page
// values it carries, in field order. An empty
// value with a default is written as the default; an empty default means none.
struct EdiHeaderRow {
    int keyNumber;
    int firstField;
    int fieldCount;
    std::array<std::string_view, 3> defaults;
};

inline constexpr int kEdiHeaderRows = 36;

// The 36 rows in key order; together they read fields 1 to 48 once each, in order.
std::span<const EdiHeaderRow> ediHeaderRows();

// The key text followed by the row's values joined by ";". `values` holds the row's fieldCount
// values as read from the working file.
std::string ediHeaderLine(const EdiHeaderRow& row, std::span<const std::string> values);

}  // namespace vhfedi
