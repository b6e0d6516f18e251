// Reading a dupe sheet's entries back from its text.
#include "support/dupe_sheet_entries.h"

#include <array>
#include <cstddef>

namespace vhfedi::testing {

// Splits the sheet at CR LF, then walks it page by page, turning rows of up to four side-by-side
// entries into one list in reading order. Rows are gathered per column first, since a page runs
// down each column before the next: rows "A C" and "B D" give A, B, C, D.
std::vector<std::string> sheetEntries(std::string_view sheet) {
    constexpr std::array<std::size_t, 4> kColumnStarts{0, 19, 39, 59};
    constexpr std::size_t kEntryWidth = 14;
    std::vector<std::string_view> lines;
    for (std::size_t end; (end = sheet.find("\r\n")) != std::string_view::npos;) {
        lines.push_back(sheet.substr(0, end));
        sheet.remove_prefix(end + 2);
    }
    const auto endsRows = [](std::string_view line) {
        return line.empty() || line == "\f" || line == std::string(71, ' ');
    };
    std::vector<std::string> entries;
    std::size_t line = 2;  // past the first page's head and star line
    while (line < lines.size()) {
        std::array<std::vector<std::string>, kColumnStarts.size()> columns;
        for (; line < lines.size() && !endsRows(lines[line]); ++line) {
            for (std::size_t column = 0; column < kColumnStarts.size(); ++column) {
                const std::size_t start = kColumnStarts[column];
                // The column starts ascend, so a row too short for this column has none of the
                // later ones either.
                if (lines[line].size() <= start) break;
                std::string entry(lines[line].substr(start, kEntryWidth));
                if (lines[line].substr(start + kEntryWidth, 2) == "*D") entry += "*D";
                columns[column].push_back(std::move(entry));
            }
        }
        for (const std::vector<std::string>& column : columns) {
            entries.insert(entries.end(), column.begin(), column.end());
        }
        while (line < lines.size() && lines[line] != "\f") ++line;
        // With the form feed at index 40, the next page's rows start at 43.
        line += 3;  // the form feed line, the next page's head and star line
    }
    return entries;
}

}  // namespace vhfedi::testing
