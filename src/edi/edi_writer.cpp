// Writing the EDI contest file.
#include "edi/edi_writer.h"

#include <array>
#include <cstdint>

#include "conversion/exchange_line.h"
#include "textfiles/runtime_error.h"
#include "titlepage/working_file.h"

namespace vhfedi {

template <typename Step>
void EdiWriter::keepingFailure(Step step) {
    failure_.clear();
    try {
        step();
    } catch (const RuntimeError& error) {
        if (!error.reason().empty()) failure_ = error.description();
        throw;
    }
}

void EdiWriter::writeHeader(const std::string& ediFile, const std::string& workingFile) {
    channels_.openForInput(workingFile, WorkingFile::kChannel);
    channels_.openForReplacing(ediFile, Channel::Edi);
    fileName_ = ediFile;
    keepingFailure([&] {
        channels_.output(Channel::Edi).printLine("[REG1TEST;1]");
        writeHeaderLines();
        copyRemarks();
        // A full disk must show before the header is reported done, not when the file is whole.
        channels_.output(Channel::Edi).flush();
    });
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

std::int64_t EdiWriter::countExchangeLines(const std::string& exchangeName) {
    channels_.openForInput(exchangeName, Channel::ExchangeIn);
    InputFile& exchange = channels_.input(Channel::ExchangeIn);
    std::int64_t count = 0;
    for (std::string line; !exchange.atEnd(); ++count) line = exchange.readLine();
    channels_.close(Channel::ExchangeIn);
    return count;
}

void EdiWriter::writeQsoRecords(const std::string& exchangeName) {
    keepingFailure([&] {
        // Robots refuse a file whose declared count differs from its records: the count is
        // taken from the exchange file itself, which is read once to count and once to write.
        const std::int64_t records = countExchangeLines(exchangeName);
        channels_.openForInput(exchangeName, Channel::ExchangeIn);
        OutputFile& edi = channels_.output(Channel::Edi);
        edi.print("[QSORecords;").print(std::to_string(records)).printLine("]");
        recordCount_ = records;
        InputFile& exchange = channels_.input(Channel::ExchangeIn);
        while (!exchange.atEnd()) {
            edi.printLine(formatEdiQsoRecord(parseExchangeLine(exchange.readLine())));
        }
        channels_.close(Channel::ExchangeIn);
        // Every record is on its way to the disk before the run looks for a signal: what comes
        // after, the sync and the rename, is quick.
        edi.flush();
    });
}

void EdiWriter::putInPlace() {
    keepingFailure([&] { channels_.putInPlace(Channel::Edi); });
    written_ = true;
}

}  // namespace vhfedi
