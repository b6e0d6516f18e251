// The dupe sheet <name>.abc: every QSO of the log by call, repeats marked "*D", printed in
// pages of four columns. The list has no fixed limit.
#pragma once

#include <array>
#include <cstring>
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
    static constexpr std::size_t kCallWidth = 11;
    static constexpr std::size_t kSerialWidth = 3;

    // Enters one QSO: its 11-character call field and the three serial digits of its sent field.
    void addQso(std::string_view call, std::string_view serial);

    std::size_t count() const { return count_; }

    // The entries in sheet order: calls ascending by character code, the newest QSO of a call
    // first, every entry but the first QSO of its call ending in "*D".
    std::vector<std::string> orderedEntries() const;

    // Writes the sheet to fileName on channel 4 and closes the channel.
    void writeSheet(Channels& channels, const std::string& fileName, std::string_view logTitle);

private:
    // The call and the serial as the sheet shows them. Calls sort by their bytes as unsigned
    // characters, as memcmp compares them: a blank before digits, a slash before digits. QSOs of
    // one call keep their order of arrival through the sort (stable), newest first. An entry
    // takes 16 bytes, so that one move copies it.
    struct Entry {
        std::array<char, kCallWidth + kSerialWidth> text;
        std::array<char, 2> unused;
    };
    // The QSOs wait for the sort in chunks of this many entries (64 KiB): a growing list would
    // copy itself over and over, into fresh memory each time.
    static constexpr std::size_t kChunkEntries = 4096;
    static bool sheetOrder(const Entry& a, const Entry& b) {
        return std::memcmp(a.text.data(), b.text.data(), kCallWidth) < 0;
    }
    static bool sameCall(const Entry& a, const Entry& b) {
        return std::memcmp(a.text.data(), b.text.data(), kCallWidth) == 0;
    }
    void sort();
    bool repeated(std::size_t index) const;

    // The QSOs entered since the last sort, in order of arrival.
    std::vector<std::vector<Entry>> chunks_;
    // The sorted entries.
    std::vector<Entry> entries_;
    // The entries of each group of the sort (the first two bytes of the call), sorted or not;
    // empty before the first QSO.
    std::vector<std::size_t> groupSizes_;
    std::size_t count_ = 0;
};

}  // namespace vhfedi
