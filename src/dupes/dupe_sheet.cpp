// The dupe list and its printout. QSOs are kept as they come and put in sheet order once, when
// the sheet is written, by one stable sort on the call: the same order as sorting each QSO into
// the list as it arrives with the call test first, so that a repeat goes in front of its call's
// group.
#include "dupes/dupe_sheet.h"

#include <algorithm>

#include "textfiles/channels.h"

namespace vhfedi {
namespace {

constexpr std::array<int, DupeSheet::kColumnsPerPage> kColumnStarts{1, 20, 40, 60};
constexpr std::string_view kStarLine =
    "***************************************************************************";
static_assert(kStarLine.size() == 75);
constexpr std::string_view kBlankLine =
    "                                                                       ";
static_assert(kBlankLine.size() == 71);

// The text blank-padded or cut to `width` characters, at `out`.
void copyFixed(char* out, std::string_view text, std::size_t width) {
    const std::size_t n = std::min(text.size(), width);
    std::fill(std::copy_n(text.begin(), n, out), out + width, ' ');
}

}  // namespace

void DupeSheet::addQso(std::string_view call, std::string_view serial) {
    Entry& entry = entries_.emplace_back();
    copyFixed(entry.data(), call, kCallWidth);
    copyFixed(entry.data() + kCallWidth, serial, kSerialWidth);
}

void DupeSheet::writeSheet(Channels& channels, const std::string& fileName,
                           std::string_view logTitle) {
    // Calls compare by character code (char_traits compares as unsigned char): a blank before
    // digits, a slash before digits, 8-bit letters last.
    const auto callOf = [](const Entry& entry) {
        return std::string_view(entry.data(), kCallWidth);
    };
    // Seen from its end the list runs newest first, also after an earlier writing, which left it
    // in sheet order seen from the end: sorted that way by call, stably, the newest QSO of each
    // call stays first.
    std::stable_sort(entries_.rbegin(), entries_.rend(),
                     [&](const Entry& a, const Entry& b) { return callOf(a) < callOf(b); });
    const auto sheet = entries_.rbegin();
    const std::size_t count = entries_.size();
    // Only the last entry of a call's group, its first QSO, goes unmarked.
    const auto repeated = [&](std::size_t index) {
        return index + 1 < count && callOf(sheet[index]) == callOf(sheet[index + 1]);
    };

    channels.openForOutput(fileName, Channel::DupeSheet);
    Printer& out = channels.output(Channel::DupeSheet);
    std::size_t before = 0;  // entries on the pages already written
    for (int page = 1;; ++page) {
        out.print(logTitle).print("  DUPE LOG                        PAGE  ");
        out.number(page).endLine();
        out.printLine(kStarLine);
        for (std::size_t r = 1; r <= kRowsPerPage && before + r <= count; ++r) {
            int column = 0;
            for (; column < kColumnsPerPage; ++column) {
                const std::size_t position = before + r + column * std::size_t{kRowsPerPage};
                if (position > count) break;
                const Entry& entry = sheet[position - 1];
                out.tab(kColumnStarts[column]).print({entry.data(), entry.size()});
                if (repeated(position - 1)) out.print("*D");
            }
            // A partial row (on the last page) is ended by the next row's tab to column 1 or
            // by the sheet's end.
            if (column == kColumnsPerPage) out.endLine();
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
