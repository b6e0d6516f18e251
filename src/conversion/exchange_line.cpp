// Building and reading the exchange line columns, both from kExchangeLayout.
#include "conversion/exchange_line.h"

#include "textfiles/line_builder.h"
#include "textfiles/text.h"

namespace vhfedi {
namespace {

// The fields come in column order and never share a column.
constexpr bool layoutInOrder() {
    for (std::size_t i = 1; i < kExchangeLayout.size(); ++i) {
        if (kExchangeLayout[i].first <= kExchangeLayout[i - 1].last()) return false;
    }
    return kExchangeLayout.front().first == 1;
}
static_assert(layoutInOrder());

// The characters of `columns` as far as the line holds them.
std::string columnsIn(std::string_view line, ExchangeColumns columns) {
    return mid(line, columns.first, columns.width);
}

// A serial's digits: three, or four from 1000 on.
constexpr std::size_t kSerialDigits = 3;

// A serial's columns without the blanks at the start, blank-padded to three characters on a
// short line.
std::string serialField(std::string_view columns) {
    std::string serial = trimLeft(columns);
    if (serial.size() < kSerialDigits) serial.resize(kSerialDigits, ' ');
    return serial;
}

// The report of a report-and-serial field, and its serial with the blank before it.
ExchangeColumns reportOf(ExchangeColumns field) {
    return {field.first, kReportWidth};
}
ExchangeColumns serialOf(ExchangeColumns field) {
    return {field.first + kReportWidth, field.width - kReportWidth};
}

// The line as nearly every QSO has it: every text at least as wide as its field, the points
// within theirs. Checked once, so that the fields then go in as copies of constant widths.
bool fieldsFillTheirColumns(const ExchangeRecord& record) {
    const auto fills = [](std::string_view text, ExchangeField field) {
        return text.size() >= columnsOf(field).width;
    };
    return fills(record.date, ExchangeField::Date) && fills(record.hour, ExchangeField::Hour) &&
           fills(record.minute, ExchangeField::Minute) && fills(record.call, ExchangeField::Call) &&
           fills(record.sentField, ExchangeField::SentField) &&
           fills(record.ownLocator, ExchangeField::OwnLocator) &&
           fills(record.receivedField, ExchangeField::ReceivedField) &&
           fills(record.locator, ExchangeField::Locator) &&
           fills(record.remark, ExchangeField::Remark) &&
           fitsDigits(record.points, columnsOf(ExchangeField::Points).width);
}

template <ExchangeField F>
void put(FixedColumns<kExchangeLineLength>& line, std::string_view text) {
    constexpr ExchangeColumns columns = columnsOf(F);
    line.put<columns.first, columns.width>(text);
}

void formatWholeFields(const ExchangeRecord& record, LineBuilder& out) {
    FixedColumns<kExchangeLineLength> line = out.columns<kExchangeLineLength>();
    line.blank();
    put<ExchangeField::Date>(line, record.date);
    put<ExchangeField::Hour>(line, record.hour);
    put<ExchangeField::Minute>(line, record.minute);
    put<ExchangeField::Call>(line, record.call);
    put<ExchangeField::SentField>(line, record.sentField);
    put<ExchangeField::OwnLocator>(line, record.ownLocator);
    put<ExchangeField::ReceivedField>(line, record.receivedField);
    put<ExchangeField::Locator>(line, record.locator);
    put<ExchangeField::Remark>(line, record.remark);
    constexpr ExchangeColumns points = columnsOf(ExchangeField::Points);
    line.digits<points.first, points.width>(record.points);
}

}  // namespace

void formatExchangeLine(const ExchangeRecord& record, LineBuilder& out) {
    if (fieldsFillTheirColumns(record)) {
        formatWholeFields(record, out);
        return;
    }
    // A short field or wide points: field by field.
    // In the order of ExchangeField, the points aside.
    const std::array<std::string_view, kExchangeLayout.size() - 1> texts{
        record.date,       record.hour,          record.minute,  record.call,  record.sentField,
        record.ownLocator, record.receivedField, record.locator, record.remark};
    // The blanks of the columns before the points, then each field over its own columns.
    const ExchangeColumns points = columnsOf(ExchangeField::Points);
    out.blanks(points.first - 1);
    // Unrolled, the widths are constants and each field a short fixed copy.
#pragma GCC unroll 16
    for (std::size_t i = 0; i < texts.size(); ++i) {
        out.overwrite(kExchangeLayout[i].first, texts[i], kExchangeLayout[i].width);
    }
    out.digits(record.points, points.width);
}

void formatExchangeLine(const ExchangeRecord& record, std::string& line) {
    LineBuilder out(line, kExchangeLineLength);
    formatExchangeLine(record, out);
    out.finish();
}

std::string formatExchangeLine(const ExchangeRecord& record) {
    std::string line;
    line.reserve(kExchangeLineLength);
    formatExchangeLine(record, line);
    return line;
}

ExchangeFields parseExchangeLine(std::string_view line) {
    const ExchangeColumns hour = columnsOf(ExchangeField::Hour);
    const ExchangeColumns call = columnsOf(ExchangeField::Call);
    const ExchangeColumns sent = columnsOf(ExchangeField::SentField);
    const ExchangeColumns received = columnsOf(ExchangeField::ReceivedField);
    const ExchangeColumns locator = columnsOf(ExchangeField::Locator);
    const ExchangeColumns time{hour.first,
                               columnsOf(ExchangeField::Minute).last() + 1 - hour.first};
    // The call is read with the blank that follows it.
    const ExchangeColumns callAndBlank{call.first, call.width + 1};
    const ExchangeColumns sentSerial = serialOf(sent);
    const ExchangeColumns receivedSerial = serialOf(received);

    ExchangeFields fields;
    fields.date = fixedWidth(columnsIn(line, columnsOf(ExchangeField::Date)),
                             columnsOf(ExchangeField::Date).width);
    fields.time = fixedWidth(columnsIn(line, time), time.width);
    fields.call = trimRight(columnsIn(line, callAndBlank));
    fields.sentReport = trim(columnsIn(line, reportOf(sent)));
    fields.sentSerial = serialField(columnsIn(line, sentSerial));
    fields.receivedReport = trim(columnsIn(line, reportOf(received)));
    fields.receivedSerial = serialField(columnsIn(line, receivedSerial));
    fields.receivedLocator = fixedWidth(columnsIn(line, locator), locator.width);
    fields.isDupe = columnsIn(line, columnsOf(ExchangeField::Remark)) == "*DUPE*";
    fields.pointsText = trimLeft(columnsIn(line, columnsOf(ExchangeField::Points)));
    return fields;
}

}  // namespace vhfedi
