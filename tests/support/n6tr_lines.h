// QSO lines of an N6TR log for the tests, the fuzz seeds and the benchmark: every field in the
// columns the logger writes it, so that the input's layout is typed in this one place.
#pragma once

#include <string>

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
std::string n6trLine(const N6trQso& qso);

}  // namespace vhfedi::testing
