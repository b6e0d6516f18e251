// The screen model and its printing rules.
#include "console/screen.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "textfiles/line_builder.h"

namespace vhfedi {

Screen::Screen() {
    for (auto& row : cells_) row.fill(' ');
}

void Screen::clear() {
    for (auto& row : cells_) row.fill(' ');
    row_ = 1;
    column_ = 1;
    if (observer_) observer_->onClear();
}

void Screen::locate(int row, int column) {
    row_ = std::clamp(row, 1, kRows);
    column_ = std::clamp(column, 1, kColumns);
}

void Screen::newRow() {
    column_ = 1;
    if (row_ == kRows) {
        std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
        cells_.back().fill(' ');
    } else {
        ++row_;
    }
    if (observer_) observer_->onLineEnd(row_);
}

void Screen::putCharacter(unsigned char character) {
    if (column_ > kColumns) newRow();
    cells_[row_ - 1][column_ - 1] = character;
    if (observer_) observer_->onPut(row_, column_, character);
    ++column_;
}

void Screen::stepBack() {
    if (column_ > 1) {
        --column_;
    } else if (row_ > 1) {
        --row_;
        column_ = kColumns;
    }
}

void Screen::putRun(std::string_view characters) {
    // A row's worth at a time, told to the observer as one run: printing is a copy, not a call
    // per character.
    while (!characters.empty()) {
        if (column_ > kColumns) newRow();
        const auto room = static_cast<std::size_t>(kColumns + 1 - column_);
        const std::string_view run = characters.substr(0, room);
        copyFew(reinterpret_cast<char*>(cells_[row_ - 1].data() + (column_ - 1)), run.data(),
                run.size());
        if (observer_) observer_->onPutRun(row_, column_, run);
        column_ += static_cast<int>(run.size());
        characters.remove_prefix(run.size());
    }
}

Printer& Screen::print(std::string_view text) {
    const int room = kColumns + 1 - column_;
    if (column_ != 1 && static_cast<int>(text.size()) > room) newRow();
    for (;;) {
        const auto end =
            std::find_if(text.begin(), text.end(), [](char c) { return c == 13 || c == 10; });
        const auto length = static_cast<std::size_t>(end - text.begin());
        putRun(text.substr(0, length));
        if (end == text.end()) break;
        newRow();
        text.remove_prefix(length + 1);
    }
    return *this;
}

namespace {

// Whether the text holds a character 13 or 10. Eight at a time: a byte of a word equal to one
// of them becomes zero after the xor with it repeated, and (x - 0x01..) & ~x & 0x80.. is not
// zero when a byte of x is; the last word overlaps the one before it.
bool holdsLineEnd(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    const auto zeroBytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    const auto wordHolds = [&](const char* at) {
        std::uint64_t x;
        std::memcpy(&x, at, sizeof x);
        return (zeroBytes(x ^ (13 * kOnes)) | zeroBytes(x ^ (10 * kOnes))) != 0;
    };
    const std::size_t n = text.size();
    if (n < 8) {
        for (const char c : text) {
            if (c == 13 || c == 10) return true;
        }
        return false;
    }
    for (std::size_t i = 0; i + 8 < n; i += 8) {
        if (wordHolds(text.data() + i)) return true;
    }
    return wordHolds(text.data() + n - 8);
}

}  // namespace

Printer& Screen::printLineAt(int row, int column, std::string_view text) {
    locate(row, column);
    const auto room = static_cast<std::size_t>(kColumns + 1 - column_);
    const bool fits = row_ != kRows && text.size() <= room;
    // Nearly always plain text, which holds no line end; the one check serves the observer too.
    const bool plain = fits && isPlainText(text);
    if (!plain && (!fits || holdsLineEnd(text))) {
        // A scroll, a wrap or a line end: the general rules.
        print(text);
        newRow();
        return *this;
    }
    copyFew(reinterpret_cast<char*>(cells_[row_ - 1].data() + (column_ - 1)), text.data(),
            text.size());
    if (observer_) {
        if (plain) {
            observer_->onPlainRunAndLineEnd(row_, column_, text, row_ + 1);
        } else {
            observer_->onRunAndLineEnd(row_, column_, text, row_ + 1);
        }
    }
    ++row_;
    column_ = 1;
    return *this;
}

Printer& Screen::endLine() {
    newRow();
    return *this;
}

void Screen::blanks(int count) {
    constexpr std::string_view kBlanks = "                                                  ";
    for (; count > 0; count -= static_cast<int>(kBlanks.size())) {
        putRun(kBlanks.substr(0, static_cast<std::size_t>(count)));
    }
}

std::string Screen::rowText(int row) const {
    std::string line(cells_[row - 1].begin(), cells_[row - 1].end());
    std::replace(line.begin(), line.end(), '\0', ' ');
    return line;
}

std::string Screen::text() const {
    std::string all;
    for (int r = 1; r <= kRows; ++r) {
        std::string line = rowText(r);
        line.erase(line.find_last_not_of(' ') + 1);
        all += line;
        if (r < kRows) all += '\n';
    }
    return all;
}

}  // namespace vhfedi
