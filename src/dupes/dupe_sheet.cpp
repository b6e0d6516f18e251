// The dupe list and its printout. QSOs are collected as they come and put in sheet order once,
// when the sheet is written: the same order as sorting each QSO into a list as it arrives (the
// call test first, so a repeat goes in front of its call's group), in O(n log n).
#include "dupes/dupe_sheet.h"

#include <algorithm>
#include <cstring>

#include "textfiles/channels.h"

namespace vhfedi {
namespace {

constexpr std::size_t kCallWidth = 11;
constexpr std::size_t kSerialWidth = 3;
constexpr std::array<int, DupeSheet::kColumnsPerPage> kColumnStarts{1, 20, 40, 60};
constexpr std::string_view kStarLine =
    "***************************************************************************";
static_assert(kStarLine.size() == 75);
constexpr std::string_view kBlankLine =
    "                                                                       ";
static_assert(kBlankLine.size() == 71);

void copyFixed(char* out, std::string_view text, std::size_t width) {
    const std::size_t n = std::min(text.size(), width);
    std::memcpy(out, text.data(), n);
    std::memset(out + n, ' ', width - n);
}

}  // namespace

void DupeSheet::addQso(std::string_view call, std::string_view serial) {
    Entry entry;
    copyFixed(entry.text.data(), call, kCallWidth);
    copyFixed(entry.text.data() + kCallWidth, serial, kSerialWidth);
    entry.sequence = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(entry);
    sorted_ = false;
}

bool DupeSheet::sheetOrder(const Entry& a, const Entry& b) {
    // memcmp compares as unsigned bytes: a blank before digits, a slash before digits.
    const int byCall = std::memcmp(a.text.data(), b.text.data(), kCallWidth);
    if (byCall != 0) return byCall < 0;
    return a.sequence > b.sequence;
}

void DupeSheet::sort() {
    if (sorted_) return;
    std::sort(entries_.begin(), entries_.end(), sheetOrder);
    sorted_ = true;
}

// In sheet order, an entry is a repeat when the next one has the same call: only the last
// entry of a call's group, its first QSO, goes unmarked.
bool DupeSheet::repeated(std::size_t index) const {
    return index + 1 < entries_.size() &&
           std::memcmp(entries_[index].text.data(), entries_[index + 1].text.data(), kCallWidth) ==
               0;
}

std::vector<std::string> DupeSheet::orderedEntries() const {
    DupeSheet copy = *this;
    copy.sort();
    std::vector<std::string> texts;
    texts.reserve(copy.entries_.size());
    for (std::size_t i = 0; i < copy.entries_.size(); ++i) {
        std::string text(copy.entries_[i].text.data(), copy.entries_[i].text.size());
        if (copy.repeated(i)) text += "*D";
        texts.push_back(std::move(text));
    }
    return texts;
}

void DupeSheet::writeSheet(Channels& channels, const std::string& fileName,
                           std::string_view logTitle) {
    sort();
    channels.openForOutput(fileName, Channel::DupeSheet);
    Printer& out = channels.output(Channel::DupeSheet);
    const std::size_t count = entries_.size();
    std::size_t before = 0;  // entries on the pages already written
    for (int page = 1;; ++page) {
        out.print(logTitle).print("  DUPE LOG                        PAGE  ");
        out.number(page).endLine();
        out.printLine(kStarLine);
        for (std::size_t row = 1; row <= kRowsPerPage; ++row) {
            for (std::size_t column = 0; column < kColumnsPerPage; ++column) {
                const std::size_t position = before + row + column * kRowsPerPage;
                if (position > count) break;
                const Entry& entry = entries_[position - 1];
                out.tab(kColumnStarts[column]);
                out.print(std::string_view(entry.text.data(), entry.text.size()));
                if (repeated(position - 1)) out.print("*D");
                if (column + 1 == kColumnsPerPage) out.endLine();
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
