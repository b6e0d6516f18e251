// The dupe sheet <name>.abc: every QSO of the log by call, repeats marked "*D", printed in
// pages of four columns. The list has no fixed limit.
#pragma once

#include <array>
#include <cstddef>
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
    // One QSO: its call field and serial digits as the sheet shows them.
    struct Entry {
        std::array<char, kCallWidth + kSerialWidth> text;

        // Compared as std::string_view compares, by character code.
        std::string_view call() const { return std::string_view(text.data(), kCallWidth); }
    };

    // In order of arrival; put in sheet order, read from the end, when the sheet is written.
    std::vector<Entry> entries_;
};

}  // namespace vhfedi
