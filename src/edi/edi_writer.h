// The EDI (REG1TEST) contest file <CALL>.LOG: the header and remarks from the working file
// reg1test.dat, then one QSO record per line of the QSO exchange file <name>.asc.
#pragma once

#include <string>

#include "console/console.h"
#include "edi/edi_header.h"
#include "edi/edi_qso_record.h"
#include "textfiles/channels.h"
#include "titlepage/recovery_stage.h"

namespace vhfedi {

class EdiWriter {
public:
    EdiWriter(Console& console, Channels& channels, RecoveryStage& recoveryStage)
        : console_(console), channels_(channels), recoveryStage_(recoveryStage) {}

    // Entered when the remarks are finished: closes every channel, writes "[REG1TEST;1]", the 36
    // header lines and the remarks to the EDI file named after `callsign`, and leaves that file
    // open on channel 2 with the stage at EdiRecords.
    void writeHeader(const std::string& callsign);

    // Appends the "[QSORecords;<qsoCount>]" section with the records of <baseName>.asc, shows
    // the closing message and closes every channel. Startable afresh after the exchange file was
    // found missing: nothing is written before it is open.
    void writeQsoRecords(const std::string& baseName, const std::string& qsoCount);

private:
    void writeHeaderLines();
    void copyRemarks();

    Console& console_;
    Channels& channels_;
    RecoveryStage& recoveryStage_;
};

}  // namespace vhfedi
