// The 25x80 text screen the operator sees: cells, the cursor and the printing rules. Every
// console backend shows this one model; tests read it directly.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "textfiles/printer.h"

namespace vhfedi {

// Told of every change on the screen, for a backend that writes a running transcript.
class ScreenObserver {
public:
    virtual ~ScreenObserver() = default;
    virtual void onPut(int row, int column, unsigned char character) = 0;
    // Characters put into consecutive cells of one row, from `column` on. An observer that
    // can take them at once says so here; by default they come one at a time.
    virtual void onPutRun(int row, int column, std::string_view characters) {
        for (char c : characters) onPut(row, column++, static_cast<unsigned char>(c));
    }
    virtual void onLineEnd(int newRow) = 0;
    virtual void onClear() = 0;
    // A run and the line end after it (newRow the row it ends on), at once when the observer
    // can; by default the two calls.
    virtual void onRunAndLineEnd(int row, int column, std::string_view characters, int newRow) {
        onPutRun(row, column, characters);
        onLineEnd(newRow);
    }
    // The same for a run of the characters 32 to 126 only (see isPlainText), which an observer
    // need not check again.
    virtual void onPlainRunAndLineEnd(int row, int column, std::string_view characters,
                                      int newRow) {
        onRunAndLineEnd(row, column, characters, newRow);
    }
};

// Whether every character of the text is one of 32 to 126: no line end, no control or 8-bit
// character. Eight at a time: a byte b below 128 is one of those when b + 96 reaches 128 and
// b + 1 does not, and below 128 no byte carries into the next; a byte from 128 on fails
// whatever the others do. The texts are short, so this beats a loop per character; the last
// word overlaps the one before it.
inline bool isPlainText(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    const auto plainWord = [&](const char* at) {
        std::uint64_t x;
        std::memcpy(&x, at, sizeof x);
        return ((x | (x + kOnes) | ~(x + 96 * kOnes)) & kHighs) == 0;
    };
    const std::size_t n = text.size();
    if (n < 8) {
        for (const char c : text) {
            if (static_cast<unsigned char>(c - 32) >= 95) return false;
        }
        return true;
    }
    for (std::size_t i = 0; i + 8 < n; i += 8) {
        if (!plainWord(text.data() + i)) return false;
    }
    return plainWord(text.data() + n - 8);
}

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
    // print and endLine without the calls through the printer between them.
    Printer& printLine(std::string_view text) override {
        print(text);
        newRow();
        return *this;
    }
    // locate and printLine: the conversion's counter, twice per QSO. A text that fits the rest
    // of its row and holds no line end, above the last row, is one copy and one call to the
    // observer.
    Printer& printLineAt(int row, int column, std::string_view text);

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
