// The dupe sheet <name>.abc: every QSO of the log by call, repeats marked "*D", printed in
// pages of four columns. The list has no fixed limit.
#pragma once

#include <array>
#include <compare>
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

    std::size_t count() const { return entries_.size(); }

    // Writes the sheet to fileName on channel 4 and closes the channel.
    void writeSheet(Channels& channels, const std::string& fileName, std::string_view logTitle);

private:
    // The 11 characters of a call as two numbers, the first eight in `head` and the other three
    // in `tail`, that compare as the call's characters do by code from the left: the sort
    // compares two numbers where a text comparison would go over the characters.
    struct CallKey {
        std::uint64_t head = 0;
        std::uint32_t tail = 0;
        auto operator<=>(const CallKey&) const = default;
    };
    struct Entry {
        CallKey call;
        std::array<char, kSerialWidth> serial;
    };

    // In order of arrival; put in sheet order, read from the end, when the sheet is written.
    std::vector<Entry> entries_;
};

}  // namespace vhfedi
