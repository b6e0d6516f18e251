// Writing the EDI contest file.
#include "edi/edi_writer.h"

#include <array>

#include "conversion/exchange_line.h"

namespace vhfedi {
namespace {

constexpr int kWorkingFileChannel = 1;
constexpr int kEdiChannel = 2;
constexpr int kExchangeChannel = 4;

}  // namespace

void EdiWriter::writeHeader(const std::string& callsign) {
    console_.endLine();
    console_.printLine("KOMENTAR USPESNE VYTVOREN");
    channels_.closeAll();
    recoveryStage_ = RecoveryStage::EdiHeader;
    channels_.openForInput("reg1test.dat", kWorkingFileChannel);
    channels_.openForOutput(ediFileName(callsign) + ".LOG", kEdiChannel);
    channels_.output(kEdiChannel).printLine("[REG1TEST;1]");
    writeHeaderLines();
    copyRemarks();
    // A full disk must show before the success message, not after it when the file is closed.
    channels_.output(kEdiChannel).flush();
    console_.printLine("TITULNI LIST VE FORMATU EDI USPESNE VYTVOREN");
    recoveryStage_ = RecoveryStage::EdiRecords;
    channels_.close(kWorkingFileChannel);
}

// Each line is written as soon as its values are read, so a working file that ends early leaves
// the lines before it in the EDI file.
void EdiWriter::writeHeaderLines() {
    std::array<std::string, 3> values;
    for (const EdiHeaderRow& row : ediHeaderRows()) {
        const auto count = static_cast<std::size_t>(row.fieldCount);
        for (std::size_t i = 0; i < count; ++i) channels_.readItem(kWorkingFileChannel, values[i]);
        channels_.output(kEdiChannel).printLine(ediHeaderLine(row, std::span(values).first(count)));
    }
}

void EdiWriter::copyRemarks() {
    Printer& edi = channels_.output(kEdiChannel);
    while (!channels_.atEnd(kWorkingFileChannel)) {
        edi.printLine(channels_.readLine(kWorkingFileChannel));
    }
}

void EdiWriter::writeQsoRecords(const std::string& baseName, const std::string& qsoCount) {
    channels_.openForInput(baseName + ".asc", kExchangeChannel);
    Printer& edi = channels_.output(kEdiChannel);
    edi.print("[QSORecords;").print(qsoCount).printLine("]");
    InputFile& exchange = channels_.input(kExchangeChannel);
    while (!exchange.atEnd()) {
        edi.printLine(formatEdiQsoRecord(parseExchangeLine(exchange.readLine())));
    }
    // Closed before the closing message, so that a full disk is never reported as success.
    channels_.close(kEdiChannel);
    console_.printLine("DENIK ZE ZAVODU USPESNE PREVEDEN DO FORMATU EDI");
    channels_.closeAll();
}

}  // namespace vhfedi
