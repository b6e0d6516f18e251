// Building and reading the exchange line columns.
#include "conversion/exchange_line.h"

#include "textfiles/line_builder.h"
#include "textfiles/text.h"

namespace vhfedi {

void formatExchangeLine(const ExchangeRecord& record, std::string& line) {
    formatExchangeLine(ExchangeView{record.date, record.hour, record.minute, record.call,
                                    record.sentField, record.ownLocator, record.receivedField,
                                    record.locator, record.remark, record.points},
                       line);
}

void formatExchangeLine(const ExchangeView& record, std::string& line) {
    LineBuilder out(line, kExchangeLineLength - 5 + LineBuilder::kMaxDigits);
    out.fixed(record.date, 6).blanks(1);
    out.fixed(record.hour, 2).fixed(record.minute, 2).blanks(1);
    out.fixed(record.call, 11).blanks(1);
    out.fixed(record.sentField, 7).blanks(1);
    out.fixed(record.ownLocator, 6).blanks(3);
    out.fixed(record.receivedField, 7).blanks(2);
    out.fixed(record.locator, 6).blanks(1);
    out.fixed(record.remark, 6).blanks(1);
    out.digits(record.points, 5);
}

std::string formatExchangeLine(const ExchangeRecord& record) {
    std::string line;
    line.reserve(kExchangeLineLength);
    formatExchangeLine(record, line);
    return line;
}

namespace {

// A serial's four columns without the blanks at the start: three digits, or four from 1000 on;
// blank-padded to three characters on a short line.
std::string serialField(std::string_view columns) {
    std::string serial = trimLeft(columns);
    if (serial.size() < 3) serial.resize(3, ' ');
    return serial;
}

}  // namespace

ExchangeFields parseExchangeLine(std::string_view line) {
    ExchangeFields fields;
    fields.date = fixedWidth(mid(line, 1, 6), 6);
    fields.time = fixedWidth(mid(line, 8, 4), 4);
    fields.call = trimRight(mid(line, 13, 12));
    fields.sentReport = trim(mid(line, 25, 3));
    fields.sentSerial = serialField(mid(line, 28, 4));
    fields.receivedReport = trim(mid(line, 42, 3));
    fields.receivedSerial = serialField(mid(line, 45, 4));
    fields.receivedLocator = fixedWidth(mid(line, 51, 6), 6);
    fields.isDupe = mid(line, 58, 6) == "*DUPE*";
    fields.pointsText = trimLeft(mid(line, 65, 5));
    return fields;
}

}  // namespace vhfedi
