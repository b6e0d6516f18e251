// The items of a print statement, shared by the screen and the output channels: string items,
// number items, digit fields, tab and the line end.
#pragma once

#include <string_view>

namespace vhfedi {

class Printer {
public:
    virtual ~Printer() = default;

    // A string item: its characters as they are.
    virtual Printer& print(std::string_view text) = 0;
    // Ends the line (CR LF in a file, the next row on the screen).
    virtual Printer& endLine() = 0;
    // The column (from 1) where the next character goes.
    virtual int column() const = 0;

    // A string item and the line end; a printer may take both at once.
    virtual Printer& printLine(std::string_view text) {
        print(text);
        return endLine();
    }
    // A whole number with a blank (or "-") before it and a blank after it.
    Printer& number(double value);
    // The value right-aligned in `width` columns.
    Printer& digits(double value, int width);
    // Moves to column n with blanks; past column n the line ends first and n - 1 blanks follow.
    Printer& tab(int n);

protected:
    // Blanks that belong to a tab, not to a string item.
    virtual void blanks(int count) = 0;
};

}  // namespace vhfedi
