// The EDI (REG1TEST) contest file <CALL>.edi: the header and remarks from the working file
// reg1test.dat, then one QSO record per line of the QSO exchange file <name>.asc.
#pragma once

#include <cstdint>
#include <string>

#include "edi/edi_header.h"
#include "edi/edi_qso_record.h"
#include "textfiles/channels.h"

namespace vhfedi {

// Writes the file; the run shows what is done on the screen between the steps.
class EdiWriter {
public:
    explicit EdiWriter(Channels& channels) : channels_(channels) {}

    // Writes "[REG1TEST;1]", the 36 header lines and the remarks of the working file to the EDI
    // file, which is written beside its name and takes its place only at putInPlace: a run that
    // ends before leaves an earlier file of the name as it was. Both stay open: the EDI file for
    // the records, the working file until closeWorkingFile.
    void writeHeader(const std::string& ediFile, const std::string& workingFile);

    // Closing the working file belongs to the records step: nothing after the header may fail
    // as part of it. Closing it again does nothing.
    void closeWorkingFile();

    // Appends the "[QSORecords;N]" section with the N records of the QSO exchange file.
    // Startable afresh after the exchange file was found missing: nothing is written before it
    // is open.
    void writeQsoRecords(const std::string& exchangeFile);

    // The whole file on the disk in the place of its name, so that a full disk is known before
    // success is reported.
    void putInPlace();

    // The name of the EDI file once it is begun, empty before.
    const std::string& fileName() const { return fileName_; }
    // The file took the place of its name.
    bool written() const { return written_; }
    // Why the last attempt at the file failed, as "<file>: <the OS's reason>"; empty when it did
    // not fail or the failure has no reason to give.
    const std::string& failure() const { return failure_; }
    // The N of the "[QSORecords;N]" line once it is written.
    std::int64_t recordCount() const { return recordCount_; }

private:
    std::int64_t countExchangeLines(const std::string& exchangeName);
    void writeHeaderLines();
    void copyRemarks();

    // Runs `step`, keeping the reason of its failure.
    template <typename Step>
    void keepingFailure(Step step);

    Channels& channels_;
    std::string fileName_;
    bool written_ = false;
    std::string failure_;
    std::int64_t recordCount_ = 0;
};

}  // namespace vhfedi
