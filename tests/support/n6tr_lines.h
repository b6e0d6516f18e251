// QSO lines of an N6TR log for the tests, the fuzz seeds and the benchmark: every field in the
// columns the logger writes it, so that the input's layout is typed in this one place.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vhfedi::testing {

// The fields of one QSO line as the logger writes them. The band prefix is the line's start:
// its length is the start column S, and every other field stands at its offset from S.
struct N6trQso {
    std::string band = "2";
    std::string mode = "CW";
    std::string day = "12";
    std::string month = "Jun";
    std::string year = "99";
    std::string hour = "14";
    std::string minute = "23";
    std::string sentSerial = "1";  // right-aligned, like the points
    std::string call = "OK1ABC";
    std::string sentReport = "599";
    std::string receivedReport = "599";
    std::string receivedSerial = "1";
    std::string locator = "JO70AA";
    std::string dupeMark = "";  // "*DUPE*" on a QSO the logger marked
    std::string points = "";
};

// The line without its line end, after the two blanks that the logger puts in front of it and
// without blanks at its end. A field wider than its columns is a mistake in the test.
inline std::string n6trLine(const N6trQso& qso) {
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
