// The dupe list and its printout. QSOs are kept as they come and put in sheet order once, when
// the sheet is written, by one stable sort on the call: the same order as sorting each QSO into
// the list as it arrives with the call test first, so that a repeat goes in front of its call's
// group.
#include "dupes/dupe_sheet.h"

#include <algorithm>

#include "textfiles/channels.h"
#include "textfiles/text.h"

namespace vhfedi {
namespace {

constexpr std::array<int, DupeSheet::kColumnsPerPage> kColumnStarts{1, 20, 40, 60};
constexpr std::string_view kStarLine =
    "***************************************************************************";
static_assert(kStarLine.size() == 75);

constexpr std::size_t kEntryWidth = DupeSheet::kCallWidth + DupeSheet::kSerialWidth;
constexpr std::string_view kRepeatMark = "*D";
// A row of the sheet: the last column's start, an entry and its mark.
constexpr std::size_t kRowWidth = kColumnStarts.back() - 1 + kEntryWidth + kRepeatMark.size();

}  // namespace

void DupeSheet::addQso(std::string_view call, std::string_view serial) {
    // A call field of another width is blank-padded or cut first.
    Entry entry;
    const std::string text = fixedWidth(call, kCallWidth) + fixedWidth(serial, kSerialWidth);
    std::copy(text.begin(), text.end(), entry.text.begin());
    entries_.push_back(entry);
}

void DupeSheet::writeSheet(Channels& channels, const std::string& fileName,
                           std::string_view logTitle) {
    // Seen from its end the list runs newest first, also after an earlier writing, which left it
    // in sheet order seen from the end: sorted that way by call, stably, the newest QSO of each
    // call stays first.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return b.call() < a.call(); });
    const auto sheet = entries_.rbegin();
    const std::size_t count = entries_.size();
    // Only the last entry of a call's group, its first QSO, goes unmarked.
    const auto repeated = [&](std::size_t index) {
        return index + 1 < count && sheet[index].call() == sheet[index + 1].call();
    };
    // The entry as the sheet shows it, at `out`; returns the end of what it wrote.
    const auto show = [&](std::size_t index, char* out) {
        const auto& text = sheet[index].text;
        out = std::copy(text.begin(), text.end(), out);
        if (repeated(index)) out = std::copy(kRepeatMark.begin(), kRepeatMark.end(), out);
        return out;
    };

    channels.openForOutput(fileName, Channel::DupeSheet);
    Printer& out = channels.output(Channel::DupeSheet);
    std::array<char, kRowWidth> row;
    std::size_t before = 0;  // entries on the pages already written
    for (int page = 1;; ++page) {
        out.print(logTitle).print("  DUPE LOG                        PAGE  ");
        out.number(page).endLine();
        out.printLine(kStarLine);
        for (std::size_t r = 1; r <= kRowsPerPage && before + r <= count; ++r) {
            // The row's entries at their columns' starts, with blanks between them.
            row.fill(' ');
            char* end = row.data();
            int column = 0;
            for (; column < kColumnsPerPage; ++column) {
                const std::size_t position = before + r + column * std::size_t{kRowsPerPage};
                if (position > count) break;
                end = show(position - 1, row.data() + kColumnStarts[column] - 1);
            }
            // A partial row (on the last page) is ended by the next row's tab to column 1 or
            // by the sheet's end.
            const std::string_view text(row.data(), static_cast<std::size_t>(end - row.data()));
            out.tab(kColumnStarts[0]);
            if (column == kColumnsPerPage) {
                out.printLine(text);
            } else {
                out.print(text);
            }
        }
        if (count <= before + kEntriesPerPage) break;
        out.printLine(kBlankLine);
        out.print("\f").endLine();
        before += kEntriesPerPage;
    }
    out.endLine();
    out.print("\f").endLine();
    channels.close(Channel::DupeSheet);
}

}  // namespace vhfedi
