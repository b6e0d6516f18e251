// The screen model and its printing rules.
#include "console/screen.h"

#include <algorithm>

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

Printer& Screen::print(std::string_view text) {
    const int room = kColumns + 1 - column_;
    if (column_ != 1 && static_cast<int>(text.size()) > room) newRow();
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 13 || byte == 10) {
            newRow();
        } else {
            putCharacter(byte);
        }
    }
    return *this;
}

Printer& Screen::endLine() {
    newRow();
    return *this;
}

void Screen::blanks(int count) {
    for (int i = 0; i < count; ++i) putCharacter(' ');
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
