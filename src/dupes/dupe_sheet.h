// The dupe sheet <name>.abc: every QSO of the log by call, repeats marked "*D", printed in
// pages of four columns. The list has no fixed limit.
#pragma once

#include <array>
#include <cstddef>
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
    static constexpr std::size_t kCallWidth = 11;
    static constexpr std::size_t kSerialWidth = 3;

    // Enters one QSO: its 11-character call field and the three serial digits of its sent field.
    void addQso(std::string_view call, std::string_view serial);

    // Writes the sheet to fileName on channel 4 and closes the channel.
    void writeSheet(Channels& channels, const std::string& fileName, std::string_view logTitle);

private:
    // One QSO in 16 bytes. The call's characters are kept as two numbers, first character
    // highest, so that comparing the numbers compares the calls by character code: characters
    // 1-8 in `head`, 9-11 in the upper three bytes of `tail`. Entries of the call's characters
    // compared as text made a run of 10^6 lines with the dupe sheet 12 to 15 % slower (whole
    // process, one core): the sort's comparisons are most of the sheet's cost.
    struct Entry {
        std::uint64_t head;
        std::uint32_t tail;
        std::array<char, kSerialWidth> serial;

        bool sameCall(const Entry& other) const { return head == other.head && tail == other.tail; }
        bool callBefore(const Entry& other) const {
            return head != other.head ? head < other.head : tail < other.tail;
        }
    };

    // In order of arrival; put in sheet order, read from the end, when the sheet is written.
    std::vector<Entry> entries_;
};

}  // namespace vhfedi
