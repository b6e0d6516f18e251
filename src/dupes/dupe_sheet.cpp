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

// The text cut or blank-padded to N characters.
template <std::size_t N>
std::array<char, N> fixedField(std::string_view text) {
    std::array<char, N> field;
    for (std::size_t i = 0; i < N; ++i) field[i] = i < text.size() ? text[i] : ' ';
    return field;
}

}  // namespace

void DupeSheet::addQso(std::string_view call, std::string_view serial) {
    // A call field of another width is blank-padded or cut first.
    std::array<char, kCallWidth> field;
    if (call.size() != kCallWidth) {
        field = fixedField<kCallWidth>(call);
        call = {field.data(), field.size()};
    }
    const auto code = [&](std::size_t i) -> std::uint64_t {
        return static_cast<unsigned char>(call[i]);
    };
    const std::uint64_t head = code(0) << 56 | code(1) << 48 | code(2) << 40 | code(3) << 32 |
                               code(4) << 24 | code(5) << 16 | code(6) << 8 | code(7);
    const auto tail = static_cast<std::uint32_t>(code(8) << 24 | code(9) << 16 | code(10) << 8);
    entries_.push_back({head, tail, fixedField<kSerialWidth>(serial)});
}

void DupeSheet::writeSheet(Channels& channels, const std::string& fileName,
                           std::string_view logTitle) {
    // Seen from its end the list runs newest first, also after an earlier writing, which left it
    // in sheet order seen from the end: sorted that way by call, stably, the newest QSO of each
    // call stays first.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return b.callBefore(a); });
    const auto sheet = entries_.rbegin();
    const std::size_t count = entries_.size();
    // Only the last entry of a call's group, its first QSO, goes unmarked.
    const auto repeated = [&](std::size_t index) {
        return index + 1 < count && sheet[index].sameCall(sheet[index + 1]);
    };
    // The entry as the sheet shows it, at `out`; returns the end of what it wrote.
    const auto show = [&](std::size_t index, char* out) {
        const Entry entry = sheet[index];
        std::array<char, kEntryWidth> text;
        for (std::size_t i = 0; i < 8; ++i) text[i] = static_cast<char>(entry.head >> (56 - 8 * i));
        for (std::size_t i = 8; i < kCallWidth; ++i)
            text[i] = static_cast<char>(entry.tail >> (88 - 8 * i));
        std::copy(entry.serial.begin(), entry.serial.end(), text.begin() + kCallWidth);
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
