// The dupe sheet <name>.abc: every QSO of the log by call, repeats marked "*D", printed in
// pages of four columns. The list has no fixed limit.
#pragma once

#include <array>
#include <cstdint>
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
    // Entries are kept in chunks of at most this many (64 KiB): a growing list would copy
    // itself over and over, into fresh memory each time, and a sorted chunk takes the memory of
    // the waiting ones already sorted.
    static constexpr std::size_t kChunkEntries = 4096;
    // The QSOs of one group (the first two bytes of the call) waiting for the sort, in order of
    // arrival.
    struct Bucket {
        std::size_t group = 0;
        std::size_t size = 0;
        std::vector<std::vector<Entry>> chunks;
    };
    static bool sheetOrder(const Entry& a, const Entry& b) {
        return std::memcmp(a.text.data(), b.text.data(), kCallWidth) < 0;
    }
    static bool sameCall(const Entry& a, const Entry& b) {
        return std::memcmp(a.text.data(), b.text.data(), kCallWidth) == 0;
    }
    void addEntry(const Entry& entry);
    void sort();
    const Entry& sortedEntry(std::size_t index) const {
        return sorted_.at(index / kChunkEntries).at(index % kChunkEntries);
    }
    bool repeated(std::size_t index) const;

    // The waiting QSOs by group, and for each group 1 + the index of its bucket (0: none yet);
    // the table is made with the first QSO.
    std::vector<Bucket> buckets_;
    std::vector<std::uint32_t> bucketOfGroup_;
    // The entries sorted so far, in sheet order.
    std::vector<std::vector<Entry>> sorted_;
    std::size_t sortedCount_ = 0;
    std::size_t count_ = 0;
};

}  // namespace vhfedi
