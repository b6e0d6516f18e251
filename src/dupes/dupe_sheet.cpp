// The dupe list and its printout. QSOs are collected as they come and put in sheet order once,
// when the sheet is written: the same order as sorting each QSO into a list as it arrives (the
// call test first, so a repeat goes in front of its call's group). The sort takes one group
// of calls (their first two bytes) at a time, by radix passes for a large group and by
// comparisons for a small one: its time grows with the length of the log, not faster.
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
    addEntry(entry);
    ++count_;
}

void DupeSheet::addEntry(const Entry& entry) {
    if (bucketOfGroup_.empty()) bucketOfGroup_.resize(kGroups);
    std::uint32_t& slot = bucketOfGroup_[groupOf(entry)];
    if (slot == 0) {
        buckets_.push_back({groupOf(entry), 0, {}});
        slot = static_cast<std::uint32_t>(buckets_.size());
    }
    Bucket& bucket = buckets_[slot - 1];
    if (bucket.chunks.empty() || bucket.chunks.back().size() == bucket.chunks.back().capacity()) {
        // A group's chunks grow with it up to the full size: a log of many groups with a few
        // QSOs each keeps no empty room worth speaking of.
        bucket.chunks.emplace_back().reserve(
            std::clamp<std::size_t>(bucket.size, 16, kChunkEntries));
    }
    bucket.chunks.back().push_back(entry);
    ++bucket.size;
}

namespace {

constexpr std::size_t kKeyBytes = DupeSheet::kCallWidth;
constexpr std::size_t kGroupBytes = 2;  // the bytes that split the entries into groups first
constexpr std::size_t kSmallGroup = 256;

// Sorts the first `size` entries by the key bytes from kGroupBytes on, least significant first,
// each pass stable; `scratch` holds at least as many entries. A byte that is the same in every
// entry needs no pass.
template <typename Entry>
void sortGroup(std::vector<Entry>& entries, std::size_t size, std::vector<Entry>& scratch) {
    if (size < kSmallGroup) {
        // A small group sorts faster by comparisons than by passes over counts.
        std::stable_sort(entries.begin(), entries.begin() + size,
                         [](const Entry& a, const Entry& b) {
                             return std::memcmp(a.text.data(), b.text.data(), kKeyBytes) < 0;
                         });
        return;
    }
    std::array<std::array<std::size_t, 256>, kKeyBytes> counts{};
    for (std::size_t i = 0; i < size; ++i) {
        for (std::size_t index = kGroupBytes; index < kKeyBytes; ++index) {
            ++counts[index][byteOf(entries[i], index)];
        }
    }
    // The passes take turns between `entries` and `scratch`.
    std::vector<Entry>* from = &entries;
    std::vector<Entry>* to = &scratch;
    for (std::size_t index = kKeyBytes; index-- > kGroupBytes;) {
        std::array<std::size_t, 256>& count = counts[index];
        if (std::find(count.begin(), count.end(), size) != count.end()) continue;
        // The counts become the first place of each byte value.
        std::size_t place = 0;
        for (std::size_t& c : count) place += std::exchange(c, place);
        for (std::size_t i = 0; i < size; ++i) {
            const Entry& entry = (*from)[i];
            to->at(count[byteOf(entry, index)]++) = entry;
        }
        std::swap(from, to);
    }
    if (from != &entries) std::copy(from->begin(), from->begin() + size, entries.begin());
}

}  // namespace

// A radix sort, linear in the number of entries where a comparison sort grows as n log n. The
// QSOs wait for it already split into groups by the first two bytes of the call; the groups sort
// one at a time, a byte at a time from the last, each pass stable: a group stays in the cache
// while its passes run. A group is taken newest first, so it is in sheet order within every call
// from the start. Its chunks go as soon as it is taken, and its sorted entries fill chunks of
// the sorted list in their memory: beside the entries, the sort needs two lists of the largest
// group's size.
void DupeSheet::sort() {
    if (buckets_.empty()) return;
    if (sortedCount_ > 0) {
        // Entries sorted before are older than any waiting; reversed, they stand oldest first
        // within each call, as they arrived.
        for (const Bucket& bucket : buckets_) bucketOfGroup_[bucket.group] = 0;
        std::vector<Bucket> waiting = std::exchange(buckets_, {});
        for (std::size_t i = sortedCount_; i-- > 0;) addEntry(sortedEntry(i));
        sorted_ = {};
        sortedCount_ = 0;
        for (const Bucket& bucket : waiting) {
            for (const std::vector<Entry>& chunk : bucket.chunks) {
                for (const Entry& entry : chunk) addEntry(entry);
            }
        }
    }
    std::sort(buckets_.begin(), buckets_.end(),
              [](const Bucket& a, const Bucket& b) { return a.group < b.group; });
    std::size_t largest = 0;
    for (const Bucket& bucket : buckets_) largest = std::max(largest, bucket.size);
    std::vector<Entry> group(largest);
    std::vector<Entry> scratch(largest);
    for (Bucket& bucket : buckets_) {
        std::size_t next = 0;
        for (auto chunk = bucket.chunks.rbegin(); chunk != bucket.chunks.rend(); ++chunk) {
            for (auto entry = chunk->rbegin(); entry != chunk->rend(); ++entry) {
                group.at(next++) = *entry;
            }
        }
        bucket.chunks = {};
        if (bucket.size > 1) sortGroup(group, bucket.size, scratch);
        for (std::size_t i = 0; i < bucket.size; ++i) {
            if (sortedCount_ % kChunkEntries == 0) sorted_.emplace_back().reserve(kChunkEntries);
            sorted_.back().push_back(group[i]);
            ++sortedCount_;
        }
    }
    for (const Bucket& bucket : buckets_) bucketOfGroup_[bucket.group] = 0;
    buckets_.clear();
#ifndef NDEBUG
    for (std::size_t i = 1; i < sortedCount_; ++i) {
        assert(!sheetOrder(sortedEntry(i), sortedEntry(i - 1)));
    }
#endif
}

// In sheet order, an entry is a repeat when the next one has the same call: only the last
// entry of a call's group, its first QSO, goes unmarked.
bool DupeSheet::repeated(std::size_t index) const {
    return index + 1 < sortedCount_ && sameCall(sortedEntry(index), sortedEntry(index + 1));
}

std::vector<std::string> DupeSheet::orderedEntries() const {
    DupeSheet copy = *this;
    copy.sort();
    std::vector<std::string> texts;
    texts.reserve(copy.sortedCount_);
    for (std::size_t i = 0; i < copy.sortedCount_; ++i) {
        const Entry& entry = copy.sortedEntry(i);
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
    const std::size_t count = sortedCount_;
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
                const Entry& entry = sortedEntry(position - 1);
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
