// The operator's console: the screen model, keys, the bell and the cursor, and the line input
// with echo. Backends (terminal, piped, scripted) differ only in where keys come from and how
// the screen is shown.
#pragma once

#include <string>
#include <string_view>

#include "console/screen.h"

namespace vhfedi {

// A key as readKey returns it: empty (none pending), one character, or 0 and a scan code.
using Key = std::string;

namespace keys {
inline constexpr char kEnter = 13;
inline constexpr char kCtrlEnter = 10;
inline constexpr char kBackspace = 8;
inline constexpr char kCtrlBackspace = 127;
inline constexpr char kEscape = 27;
}  // namespace keys

class Console : public Printer {
public:
    ~Console() override = default;

    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }

    void clearScreen() { screen_.clear(); }
    void locate(int row, int column) { screen_.locate(row, column); }
    // locate, then printLine.
    Printer& printLineAt(int row, int column, std::string_view text) {
        locate(row, column);
        return printLine(text);
    }
    int cursorRow() const { return screen_.cursorRow(); }

    Printer& print(std::string_view text) override { return screen_.print(text); }
    Printer& endLine() override { return screen_.endLine(); }
    Printer& printLine(std::string_view text) override { return screen_.printLine(text); }
    int column() const override { return screen_.column(); }

    // Blocks until a key is pending; the key stays pending for readKey.
    virtual void waitForKey() = 0;
    // The pending key, or an empty key at once when none is pending.
    virtual Key readKey() = 0;
    // Sounds the bell.
    virtual void beep() = 0;
    // Shows the text cursor with the given scan lines of the character cell.
    virtual void showCursor(int firstLine, int lastLine) = 0;

    // waitForKey then readKey, until a key comes.
    Key nextKey();
    // A yes/no question answered by one key: true for a or A.
    bool askYes();

    // Shows the prompt and "? ", reads a line with echo and returns it as one item. A reply with
    // a comma outside double quotes gets "Redo from start" and the prompt again, unless commas
    // are allowed, in which case the whole trimmed line is the item.
    std::string promptedLine(std::string_view prompt, bool commasAllowed = false);

protected:
    void blanks(int count) override {
        for (int i = 0; i < count; ++i) screen_.putCharacter(' ');
    }

private:
    std::string typeLine();

    Screen screen_;
};

// The reply of a line input taken as one free-format item; false when it holds a comma outside
// double quotes (and commas are not allowed).
bool replyAsItem(std::string_view line, bool commasAllowed, std::string& item);

}  // namespace vhfedi
