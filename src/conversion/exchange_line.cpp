// Building and reading the exchange line columns, both from kExchangeLayout.
#include "conversion/exchange_line.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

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

// A sign and the digits of the widest points.
static_assert(std::numeric_limits<decltype(ExchangeRecord::points)>::digits10 + 2 ==
              kMaxPointsText);

}  // namespace

ExchangeLine formatExchangeLine(const ExchangeRecord& record) {
    // In the order of ExchangeField, the points aside.
    constexpr std::size_t kTexts = kExchangeLayout.size() - 1;
    const std::array<std::string_view, kTexts> texts{
        record.date,       record.hour,          record.minute,  record.call,  record.sentField,
        record.ownLocator, record.receivedField, record.locator, record.remark};
    constexpr ExchangeColumns points = columnsOf(ExchangeField::Points);
    constexpr std::size_t kBeforePoints = points.first - 1;
    // The blanks of the columns before the points, then each field over its own columns, cut
    // to their width; a shorter text leaves the rest of them blank.
    ExchangeLine line;
    char* const out = line.text_.data();
    std::memset(out, ' ', kBeforePoints);
    for (std::size_t i = 0; i < kTexts; ++i) {
        const ExchangeColumns columns = kExchangeLayout[i];
        const std::string_view text = texts[i].substr(0, columns.width);
        std::copy(text.begin(), text.end(), out + (columns.first - 1));
    }
    // Right-aligned in their columns: the digits go after blanks as many as the columns, and
    // the columns are taken from the end of the digits back; wider points print whole.
    char digits[points.width + kMaxPointsText];
    std::memset(digits, ' ', points.width);
    const auto [end, error] = std::to_chars(digits + points.width, std::end(digits), record.points);
    static_cast<void>(error);  // the points never need more, as checked above
    if (end - digits <= static_cast<std::ptrdiff_t>(2 * points.width)) {
        std::memcpy(out + kBeforePoints, end - points.width, points.width);
        line.size_ = points.last();
    } else {
        const auto size = static_cast<std::size_t>(end - digits) - points.width;
        std::memcpy(out + kBeforePoints, digits + points.width, size);
        line.size_ = kBeforePoints + size;
    }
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
