// Building and reading the exchange line columns.
#include "conversion/exchange_line.h"

#include "console/text.h"

namespace vhfedi {

namespace {

void appendFixed(std::string& line, std::string_view text, std::size_t width) {
    text = text.substr(0, width);
    line.append(text);
    line.append(width - text.size(), ' ');
}

}  // namespace

void formatExchangeLine(const ExchangeRecord& record, std::string& line) {
    line.clear();
    appendFixed(line, record.date, 6);
    line += ' ';
    appendFixed(line, record.hour, 2);
    appendFixed(line, record.minute, 2);
    line += ' ';
    appendFixed(line, record.call, 11);
    line += ' ';
    appendFixed(line, record.sentField, 7);
    line += ' ';
    appendFixed(line, record.ownLocator, 6);
    line += "   ";
    appendFixed(line, record.receivedField, 7);
    line += "  ";
    appendFixed(line, record.locator, 6);
    line += ' ';
    appendFixed(line, record.remark, 6);
    line += ' ';
    line += digitField(record.points, 5);
}

std::string formatExchangeLine(const ExchangeRecord& record) {
    std::string line;
    line.reserve(kExchangeLineLength);
    formatExchangeLine(record, line);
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
