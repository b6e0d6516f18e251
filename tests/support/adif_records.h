// ADIF records for the tests, the fuzz seeds and the benchmark: fields as loggers write them, and
// the record of the same QSO an N6TR line holds.
#pragma once

#include <string>
#include <string_view>

#include "support/n6tr_lines.h"

namespace vhfedi::testing {

// One field: "<NAME:LENGTH>data", LENGTH counting the bytes of data.
std::string adifField(std::string_view name, std::string_view data);

// The record, up to its "<EOR>", of the QSO that n6trLine(qso) writes: BAND from the band
// prefix, QSO_DATE from the day, month name and two-digit year, TIME_ON, CALL, RST_SENT, RST_RCVD,
// STX, SRX and GRIDSQUARE, each field on a line of its own (after `lineEnd`), empty ones left
// out. The dupe mark and the points have no field. The band prefix and the month are those of a
// real QSO line ("2", "432", "1GH" ..., "Jan" to "Dec"); any other is a mistake in the test.
std::string adifRecord(const N6trQso& qso, std::string_view lineEnd = "\r\n");

}  // namespace vhfedi::testing
