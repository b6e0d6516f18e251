// Building and reading the exchange line columns.
#include "conversion/exchange_line.h"

#include "console/text.h"

namespace vhfedi {

std::string formatExchangeLine(const ExchangeRecord& record) {
    std::string line;
    line.reserve(kExchangeLineLength);
    line += fixedWidth(record.date, 6);
    line += ' ';
    line += fixedWidth(record.hour, 2);
    line += fixedWidth(record.minute, 2);
    line += ' ';
    line += fixedWidth(record.call, 11);
    line += ' ';
    line += fixedWidth(record.sentField, 7);
    line += ' ';
    line += fixedWidth(record.ownLocator, 6);
    line += "   ";
    line += fixedWidth(record.receivedField, 7);
    line += "  ";
    line += fixedWidth(record.locator, 6);
    line += ' ';
    line += fixedWidth(record.remark, 6);
    line += ' ';
    line += digitField(record.points, 5);
    return line;
}

ExchangeFields parseExchangeLine(std::string_view line) {
    ExchangeFields fields;
    fields.date = fixedWidth(mid(line, 1, 6), 6);
    fields.time = fixedWidth(mid(line, 8, 4), 4);
    fields.call = trimRight(mid(line, 13, 12));
    fields.sentReport = trim(mid(line, 25, 3));
    fields.sentSerial = fixedWidth(trimLeft(mid(line, 28, 4)), 3);
    fields.receivedReport = trim(mid(line, 42, 3));
    fields.receivedSerial = fixedWidth(trimLeft(mid(line, 45, 4)), 3);
    fields.receivedLocator = fixedWidth(mid(line, 51, 6), 6);
    fields.isDupe = mid(line, 58, 6) == "*DUPE*";
    fields.pointsText = trimLeft(mid(line, 65, 5));
    return fields;
}

}  // namespace vhfedi
