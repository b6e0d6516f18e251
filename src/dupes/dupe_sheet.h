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

    std::size_t count() const { return count_; }

    // The entries in sheet order: calls ascending by character code, the newest QSO of a call
    // first, every entry but the first QSO of its call ending in "*D".
    std::vector<std::string> orderedEntries() const;

    // Writes the sheet to fileName on channel 4 and closes the channel.
    void writeSheet(Channels& channels, const std::string& fileName, std::string_view logTitle);

private:
    // The call as three big-endian numbers, so that sorting compares integers instead of eleven
    // bytes: characters 1 to 4, 5 to 8, 9 to 11. QSOs of one call keep their order of arrival
    // through the sort (stable), newest first. An entry takes 16 bytes.
    struct Entry {
        std::array<std::uint32_t, 3> key;
        std::array<char, 3> serial;
    };
    // The QSOs wait for the sort in chunks of this many entries (64 KiB): a growing list would
    // copy itself over and over, into fresh memory each time.
    static constexpr std::size_t kChunkEntries = 4096;
    static bool sheetOrder(const Entry& a, const Entry& b) { return a.key < b.key; }
    static bool sameCall(const Entry& a, const Entry& b) {
        return a.key[0] == b.key[0] && a.key[1] == b.key[1] && a.key[2] == b.key[2];
    }
    // The call (11) and the serial (3), as the sheet shows them.
    static std::array<char, 14> textOf(const Entry& entry);
    void sort();
    bool repeated(std::size_t index) const;

    // The QSOs entered since the last sort, in order of arrival.
    std::vector<std::vector<Entry>> chunks_;
    // The sorted entries.
    std::vector<Entry> entries_;
    std::size_t count_ = 0;
};

}  // namespace vhfedi
