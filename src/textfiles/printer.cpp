// Number items, digit fields and tab on any printer.
#include "textfiles/printer.h"

#include "textfiles/text.h"

namespace vhfedi {

Printer& Printer::number(double value) {
    return print(numberItem(value));
}

Printer& Printer::digits(double value, int width) {
    return print(digitField(value, width));
}

Printer& Printer::tab(int n) {
    if (n < 1) n = 1;
    if (column() > n) endLine();
    const int gap = n - column();
    if (gap > 0) blanks(gap);
    return *this;
}

}  // namespace vhfedi
