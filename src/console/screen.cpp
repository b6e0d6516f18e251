// The screen model and its printing rules.
#include "console/screen.h"

#include <algorithm>
#include <cstring>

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
    // Out-of-range positions are pulled to the nearest cell, so (30, 0) becomes row 25, column 1;
    // unlike printing, this never leaves the column at 81.
    row_ = std::clamp(row, 1, kRows);
    column_ = std::clamp(column, 1, kColumns);
}

// On the last row the cells move up one and row_ stays at 25, so the observer is told 25 again.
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
    const auto c = static_cast<char>(character);
    // Skips print's search for line ends, so codes 13 and 10 are stored as cells.
    putRun(std::string_view(&c, 1));
}

void Screen::stepBack() {
    // From column 81 this lands on 80, the cell just filled; at row 1, column 1 nothing moves.
    if (column_ > 1) {
        --column_;
    } else if (row_ > 1) {
        --row_;
        column_ = kColumns;
    }
}

void Screen::putRun(std::string_view characters) {
    // A row's worth at a time, told to the observer as one run.
    while (!characters.empty()) {
        // The wrap waits for the next character, so filling row 25 to column 80 does not scroll
        // yet. It also keeps room at 1 or more, so each pass makes progress.
        if (column_ > kColumns) newRow();
        const auto room = static_cast<std::size_t>(kColumns + 1 - column_);
        const std::string_view run = characters.substr(0, room);
        std::memcpy(&cells_[row_ - 1][column_ - 1], run.data(), run.size());
        if (observer_) observer_->onPut(row_, column_, run);
        column_ += static_cast<int>(run.size());
        characters.remove_prefix(run.size());
    }
}

Printer& Screen::print(std::string_view text) {
    const int room = kColumns + 1 - column_;
    // At column 75 room is 6: six characters stay on the row, seven start the next.
    if (column_ != 1 && static_cast<int>(text.size()) > room) newRow();
    for (;;) {
        const auto end =
            std::find_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; });
        const auto length = static_cast<std::size_t>(end - text.begin());
        putRun(text.substr(0, length));
        if (end == text.end()) break;
        newRow();
        // Each 13 or 10 ends a row by itself, so the pair gives two.
        text.remove_prefix(length + 1);
    }
    return *this;
}

Printer& Screen::endLine() {
    newRow();
    return *this;
}

Printer& Screen::printLine(std::string_view text) {
    Screen::print(text);
    newRow();
    return *this;
}

void Screen::blanks(int count) {
    putRun(std::string(static_cast<std::size_t>(count), ' '));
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
        // For an all-blank row the search gives npos, and npos + 1 is 0, so the whole line is
        // erased.
        line.erase(line.find_last_not_of(' ') + 1);
        all += line;
        if (r < kRows) all += '\n';
    }
    return all;
}

}  // namespace vhfedi
