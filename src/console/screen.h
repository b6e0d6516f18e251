// The 25x80 text screen the operator sees: cells, the cursor and the printing rules. Every
// console backend shows this one model; tests read it directly.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "textfiles/printer.h"

namespace vhfedi {

// Told of every change on the screen, for a backend that shows it elsewhere.
class ScreenObserver {
public:
    virtual ~ScreenObserver() = default;
    // Characters put into consecutive cells of one row, from `column` on.
    virtual void onPut(int row, int column, std::string_view characters) = 0;
    // The cursor went to column 1 of `newRow`, the last row again when the screen scrolled.
    virtual void onLineEnd(int newRow) = 0;
    virtual void onClear() = 0;
};

class Screen : public Printer {
public:
    static constexpr int kRows = 25;
    static constexpr int kColumns = 80;

    Screen();

    void clear();
    void locate(int row, int column);
    int cursorRow() const { return row_; }
    // The column of the next character; 81 when the row is full and the next one wraps.
    int column() const override { return column_; }

    // A string item: one that does not fit the rest of the row starts on the next row unless the
    // cursor is at column 1; characters 13 and 10 end the row; past column 80 it wraps; past
    // row 25 the screen scrolls.
    Printer& print(std::string_view text) override;
    Printer& endLine() override;
    Printer& printLine(std::string_view text) override;

    // One character into the cell at the cursor, whatever its code (the echo of typed keys).
    void putCharacter(unsigned char character);
    // Moves the cursor one cell back, to column 80 of the row above at column 1.
    void stepBack();

    // The byte in a cell (0 for a cell printed with character 0).
    unsigned char cell(int row, int column) const { return cells_[row - 1][column - 1]; }
    // The row as text, code 0 shown as a blank, trailing blanks kept.
    std::string rowText(int row) const;
    // The whole screen, rows joined by '\n', trailing blanks of each row removed.
    std::string text() const;

    void setObserver(ScreenObserver* observer) { observer_ = observer; }

protected:
    void blanks(int count) override;

private:
    void newRow();
    // Characters without line ends, into the cells from the cursor on, wrapping past column 80.
    void putRun(std::string_view characters);

    std::array<std::array<unsigned char, kColumns>, kRows> cells_{};
    int row_ = 1;
    int column_ = 1;
    ScreenObserver* observer_ = nullptr;
};

}  // namespace vhfedi
