// The dupe list and its printout. QSOs are collected as they come and put in sheet order once,
// when the sheet is written: the same order as sorting each QSO into a list as it arrives (the
// call test first, so a repeat goes in front of its call's group), in O(n log n).
#include "dupes/dupe_sheet.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

#include "textfiles/channels.h"
#include "textfiles/line_builder.h"

namespace vhfedi {
namespace {

constexpr std::array<std::size_t, DupeSheet::kColumnsPerPage> kColumnStarts{1, 20, 40, 60};
constexpr std::string_view kStarLine =
    "***************************************************************************";
static_assert(kStarLine.size() == 75);
constexpr std::string_view kBlankLine =
    "                                                                       ";
static_assert(kBlankLine.size() == 71);
// The widest row: the last column's start, a call, a serial and the repeat's mark.
constexpr std::size_t kRowRoom = 60 - 1 + DupeSheet::kCallWidth + DupeSheet::kSerialWidth + 2;

void copyFixed(char* out, std::string_view text, std::size_t width) {
    const std::size_t n = std::min(text.size(), width);
    std::memcpy(out, text.data(), n);
    std::memset(out + n, ' ', width - n);
}

template <typename Entry>
unsigned char byteOf(const Entry& entry, std::size_t index) {
    return static_cast<unsigned char>(entry.text[index]);
}

// The group of an entry: the first two bytes of its call.
constexpr std::size_t kGroups = 65536;
template <typename Entry>
std::size_t groupOf(const Entry& entry) {
    return std::size_t{byteOf(entry, 0)} << 8 | byteOf(entry, 1);
}

}  // namespace

void DupeSheet::addQso(std::string_view call, std::string_view serial) {
    Entry entry{};
    copyFixed(entry.text.data(), call, kCallWidth);
    copyFixed(entry.text.data() + kCallWidth, serial, kSerialWidth);
    if (chunks_.empty() || chunks_.back().size() == kChunkEntries) {
        chunks_.emplace_back().reserve(kChunkEntries);
    }
    chunks_.back().push_back(entry);
    if (groupSizes_.empty()) groupSizes_.resize(kGroups);
    ++groupSizes_[groupOf(entry)];
    ++count_;
}

namespace {

constexpr std::size_t kKeyBytes = DupeSheet::kCallWidth;
constexpr std::size_t kGroupBytes = 2;  // the bytes that split the entries into groups first
constexpr std::size_t kSmallGroup = 256;

// Sorts entries[first, last) by the key bytes from kGroupBytes on, least significant first, each
// pass stable; `scratch` holds at least as many entries. A byte that is the same in every entry
// of the range needs no pass.
template <typename Entry>
void sortGroup(std::vector<Entry>& entries, std::size_t first, std::size_t last,
               std::vector<Entry>& scratch) {
    const std::size_t size = last - first;
    if (size < kSmallGroup) {
        // A small group sorts faster by comparisons than by passes over counts.
        std::stable_sort(entries.begin() + first, entries.begin() + last,
                         [](const Entry& a, const Entry& b) {
                             return std::memcmp(a.text.data(), b.text.data(), kKeyBytes) < 0;
                         });
        return;
    }
    std::array<std::array<std::size_t, 256>, kKeyBytes> counts{};
    for (std::size_t i = first; i < last; ++i) {
        for (std::size_t index = kGroupBytes; index < kKeyBytes; ++index) {
            ++counts[index][byteOf(entries[i], index)];
        }
    }
    // The passes take turns between the group's place in `entries` and the start of `scratch`.
    struct Place {
        std::vector<Entry>* list;
        std::size_t first;
    };
    Place from{&entries, first};
    Place to{&scratch, 0};
    for (std::size_t index = kKeyBytes; index-- > kGroupBytes;) {
        std::array<std::size_t, 256>& count = counts[index];
        if (std::find(count.begin(), count.end(), size) != count.end()) continue;
        // The counts become the first place of each byte value.
        std::size_t place = to.first;
        for (std::size_t& c : count) place += std::exchange(c, place);
        for (std::size_t i = from.first; i < from.first + size; ++i) {
            const Entry& entry = (*from.list)[i];
            to.list->at(count[byteOf(entry, index)]++) = entry;
        }
        std::swap(from, to);
    }
    if (from.list != &entries) {
        std::copy(from.list->begin() + from.first, from.list->begin() + from.first + size,
                  entries.begin() + first);
    }
}

}  // namespace

// A radix sort, linear in the number of entries where a comparison sort grows as n log n. The
// entries are taken newest first; so they are in sheet order within every call, and every pass
// after that is stable. One pass on the first two bytes of the call splits the entries into
// groups, which then sort one at a time, a byte at a time from the last: a group stays in the
// cache while its passes run. The groups' sizes are counted as the QSOs come, so the grouping is
// the only pass over the chunks; it writes a list of the entries' size while the chunks are still
// there, and the chunks go before the passes take a second list of the largest group's size.
void DupeSheet::sort() {
    if (chunks_.empty()) return;
    // Entries sorted before are older than any in the chunks, and in sheet order they already
    // stand newest first within each call.
    const auto forNewestFirst = [this](auto&& use) {
        for (auto chunk = chunks_.rbegin(); chunk != chunks_.rend(); ++chunk) {
            for (auto entry = chunk->rbegin(); entry != chunk->rend(); ++entry) use(*entry);
        }
        for (const Entry& entry : entries_) use(entry);
    };
    std::vector<std::size_t> starts(kGroups + 1, 0);
    std::size_t largest = 0;
    for (std::size_t g = 0; g < kGroups; ++g) {
        largest = std::max(largest, groupSizes_[g]);
        starts[g + 1] = starts[g] + groupSizes_[g];
    }
    std::vector<Entry> grouped(count_);
    {
        std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
        forNewestFirst([&](const Entry& entry) { grouped.at(next[groupOf(entry)]++) = entry; });
    }
    chunks_ = {};
    entries_ = {};
    std::vector<Entry> scratch(largest);
    for (std::size_t g = 0; g + 1 < starts.size(); ++g) {
        if (starts[g + 1] - starts[g] > 1) sortGroup(grouped, starts[g], starts[g + 1], scratch);
    }
    entries_ = std::move(grouped);
    assert(std::is_sorted(entries_.begin(), entries_.end(), sheetOrder));
}

// In sheet order, an entry is a repeat when the next one has the same call: only the last
// entry of a call's group, its first QSO, goes unmarked.
bool DupeSheet::repeated(std::size_t index) const {
    return index + 1 < entries_.size() && sameCall(entries_[index], entries_[index + 1]);
}

std::vector<std::string> DupeSheet::orderedEntries() const {
    DupeSheet copy = *this;
    copy.sort();
    std::vector<std::string> texts;
    texts.reserve(copy.entries_.size());
    for (std::size_t i = 0; i < copy.entries_.size(); ++i) {
        const Entry& entry = copy.entries_[i];
        std::string text(entry.text.begin(), entry.text.end());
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
    std::string row;         // one row of a page, built whole and printed in one piece
    std::size_t before = 0;  // entries on the pages already written
    for (int page = 1;; ++page) {
        out.print(logTitle).print("  DUPE LOG                        PAGE  ");
        out.number(page).endLine();
        out.printLine(kStarLine);
        for (std::size_t r = 1; r <= kRowsPerPage && before + r <= count; ++r) {
            LineBuilder line(row, kRowRoom);
            std::size_t column = 0;
            for (; column < kColumnsPerPage; ++column) {
                const std::size_t position = before + r + column * kRowsPerPage;
                if (position > count) break;
                const Entry& entry = entries_[position - 1];
                line.blanksTo(kColumnStarts[column]).text({entry.text.data(), entry.text.size()});
                if (repeated(position - 1)) line.text("*D");
            }
            line.finish();
            // A full row ends its line; a partial one (on the last page) is ended by the next
            // row's move to column 1 or by the sheet's end.
            out.tab(1);
            if (column == kColumnsPerPage) {
                out.printLine(row);
            } else {
                out.print(row);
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
