// The step of the run that the central error handler looks at to decide how to go on.
#pragma once

namespace vhfedi {

enum class RecoveryStage : int {
    None = 0,        // before the title page: errors end the run with the fatal report
    TitlePage = 1,   // the title page dialogue
    Remarks = 2,     // the remarks editor and the first steps of the EDI header
    EdiHeader = 3,   // the EDI file name, header lines and remarks copy
    EdiRecords = 4,  // the QSO records section
};

}  // namespace vhfedi
