// Writing the EDI contest file.
#include "edi/edi_writer.h"

#include <array>

#include "conversion/exchange_line.h"
#include "titlepage/working_file.h"

namespace vhfedi {

void EdiWriter::writeHeader(const std::string& callsign) {
    channels_.openForInput(WorkingFile::kName, WorkingFile::kChannel);
    channels_.openForOutput(ediFileName(callsign) + ".LOG", Channel::Edi);
    channels_.output(Channel::Edi).printLine("[REG1TEST;1]");
    writeHeaderLines();
    copyRemarks();
    // A full disk must show before the header is reported done, not later when the file closes.
    channels_.output(Channel::Edi).flush();
}

// Each line is written as soon as its values are read, so a working file that ends early leaves
// the lines before it in the EDI file.
void EdiWriter::writeHeaderLines() {
    std::array<std::string, 3> values;
    for (const EdiHeaderRow& row : ediHeaderRows()) {
        const auto count = static_cast<std::size_t>(row.fieldCount);
        for (std::size_t i = 0; i < count; ++i)
            channels_.readItem(WorkingFile::kChannel, values[i]);
        channels_.output(Channel::Edi)
            .printLine(ediHeaderLine(row, std::span(values).first(count)));
    }
}

void EdiWriter::copyRemarks() {
    Printer& edi = channels_.output(Channel::Edi);
    while (!channels_.atEnd(WorkingFile::kChannel)) {
        edi.printLine(channels_.readLine(WorkingFile::kChannel));
    }
}

void EdiWriter::closeWorkingFile() {
    channels_.close(WorkingFile::kChannel);
}

void EdiWriter::writeQsoRecords(const std::string& baseName, const std::string& qsoCount) {
    channels_.openForInput(baseName + ".asc", Channel::ExchangeIn);
    Printer& edi = channels_.output(Channel::Edi);
    edi.print("[QSORecords;").print(qsoCount).printLine("]");
    InputFile& exchange = channels_.input(Channel::ExchangeIn);
    while (!exchange.atEnd()) {
        edi.printLine(formatEdiQsoRecord(parseExchangeLine(exchange.readLine())));
    }
    channels_.close(Channel::Edi);
}

}  // namespace vhfedi
