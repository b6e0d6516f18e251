// The fields of one QSO line of an N6TR log, cut by position from the line.
#pragma once

#include <string>

namespace vhfedi {

// The reader gives every field its width (cut on the right, padded with blanks), but for the
// locator and the logged points, which a short line leaves shorter.
struct QsoRecord {
    std::string band;           // 5 characters, after the band mapping ("  144", "432  ")
    std::string date;           // DDMMYY
    std::string hour;           // 2 characters
    std::string minute;         // 2 characters
    std::string call;           // 11 characters, blank-padded
    std::string sentField;      // report (3), blank, serial (3 digits); or report, serial (4)
    std::string receivedField;  // the same for the received report and serial
    std::string locator;        // upper-cased, at most 6 characters (shorter on a short line)
    bool dupeMarked = false;    // the dupe mark field reads "*DUPE*"
    std::string loggedPoints;   // up to 4 characters, used when distances are not measured
};

}  // namespace vhfedi
