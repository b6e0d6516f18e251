// The dupe sheet <name>.abc: every QSO of the log by call, repeats marked "*D", printed in
// pages of four columns. The list has no fixed limit.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vhfedi {

class Channels;

class DupeSheet {
public:
    static constexpr int kRowsPerPage = 50;
    static constexpr int kColumnsPerPage = 4;
    static constexpr int kEntriesPerPage = kRowsPerPage * kColumnsPerPage;

    // Enters one QSO: its 11-character call field and the three serial digits of its sent field.
    void addQso(std::string_view call, std::string_view serial);

    std::size_t count() const { return entries_.size(); }

    // The entries in sheet order: calls ascending by character code, the newest QSO of a call
    // first, every entry but the first QSO of its call ending in "*D".
    std::vector<std::string> orderedEntries() const;

    // Writes the sheet to fileName on channel 4 and closes the channel.
    void writeSheet(Channels& channels, const std::string& fileName, std::string_view logTitle);

private:
    // The call as two big-endian numbers, so that sorting compares two integers instead of
    // eleven bytes: `head` holds characters 1 to 8, `tail` characters 9 to 11 above the entry's
    // sequence number counted down (the newest QSO of a call sorts first).
    struct Entry {
        std::uint64_t head;
        std::uint64_t tail;
        std::array<char, 3> serial;
    };
    static constexpr std::uint64_t kSequenceBits = 0xFFFFFFFF;
    static bool sheetOrder(const Entry& a, const Entry& b) {
        return a.head != b.head ? a.head < b.head : a.tail < b.tail;
    }
    static bool sameCall(const Entry& a, const Entry& b) {
        return a.head == b.head && (a.tail & ~kSequenceBits) == (b.tail & ~kSequenceBits);
    }
    // The call (11) and the serial (3), as the sheet shows them.
    static std::array<char, 14> textOf(const Entry& entry);
    void sort();
    bool repeated(std::size_t index) const;

    std::vector<Entry> entries_;
    bool sorted_ = true;
};

}  // namespace vhfedi
