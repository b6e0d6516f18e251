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
    struct Entry {
        std::array<char, 14> text;  // call (11) and serial (3)
        std::uint32_t sequence;     // order of entry, to put the newest QSO of a call first
    };
    static bool sheetOrder(const Entry& a, const Entry& b);
    void sort();
    bool repeated(std::size_t index) const;

    std::vector<Entry> entries_;
    bool sorted_ = true;
};

}  // namespace vhfedi
