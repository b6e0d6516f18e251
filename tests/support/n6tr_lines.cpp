// QSO lines laid out in the logger's columns.
#include "support/n6tr_lines.h"

#include <stdexcept>
#include <string_view>

namespace vhfedi::testing {

std::string n6trLine(const N6trQso& qso) {
    const std::size_t s = qso.band.size();
    std::string line = qso.band + std::string(77, ' ');
    // `offset` counts from S as the reader's positions do: the first character after the band
    // prefix is at offset 1.
    const auto put = [&](std::size_t offset, std::size_t width, std::string_view text,
                         bool rightAligned = false) {
        if (text.size() > width) throw std::invalid_argument("too wide: " + std::string(text));
        const std::size_t pad = rightAligned ? width - text.size() : 0;
        line.replace(s + offset - 1 + pad, text.size(), text);
    };
    put(1, 4, qso.mode);
    put(5, 2, qso.day);
    put(7, 1, "-");
    put(8, 3, qso.month);
    put(11, 1, "-");
    put(12, 2, qso.year);
    put(15, 2, qso.hour);
    put(17, 1, ":");
    put(18, 2, qso.minute);
    put(21, 4, qso.sentSerial, true);
    put(27, 11, qso.call);
    put(42, 3, qso.sentReport);
    put(47, 3, qso.receivedReport);
    put(51, 4, qso.receivedSerial, true);
    put(57, 6, qso.locator);
    put(66, 6, qso.dupeMark);
    put(74, 4, qso.points, true);
    line.erase(line.find_last_not_of(' ') + 1);
    return "  " + line;
}

}  // namespace vhfedi::testing
