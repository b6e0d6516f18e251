// The EDI QSO record's layout and the records made from exchange lines.
#include "edi/edi_qso_record.h"

#include <algorithm>

#include "textfiles/text.h"
#include "titlepage/catalogue.h"

namespace vhfedi {
namespace {

constexpr double kCwThreshold = 500;
// The serial the exchange file holds for a serial that was blank, not a number, or zero.
constexpr std::string_view kNoSerial = "000";

bool isCw(std::string_view report) {
    return value(report) >= kCwThreshold;
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDate(std::string_view text) {
    return recordDate(text).has_value();
}

bool isTime(std::string_view text) {
    return text.size() == 4 && isDigits(text) && digitsValue(text.substr(0, 2)) <= 23u &&
           digitsValue(text.substr(2, 2)) <= 59u;
}

bool isCall(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return isLetter(c) || isDigit(c) || c == '/';
    });
}

bool isModeCode(std::string_view text) {
    return text.size() == 1 && isDigit(text[0]);
}

// Digits with at most one letter at the end: 59, 599, 59A, 57S.
bool isReport(std::string_view text) {
    if (!text.empty() && isLetter(text.back())) text.remove_suffix(1);
    return std::all_of(text.begin(), text.end(), isDigit);
}

bool isEmptyOrDigits(std::string_view text) {
    return text.empty() || isDigits(text);
}

// The robots read a locator in either case.
bool isEmptyOrFullLocator(std::string_view text) {
    return text.empty() || isWellFormedLocator(upper(text));
}

bool isLettersAndDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return isLetter(c) || isDigit(c); });
}

constexpr RobotAction kRefused = RobotAction::RefusesFile;
constexpr RobotAction kDropped = RobotAction::DropsRecord;
constexpr std::string_view kNotDigits = "is not digits";
constexpr std::string_view kNotReport = "is not digits with at most one letter at the end";
constexpr std::string_view kNotLettersAndDigits = "holds more than letters and digits";

constexpr std::array<RecordFieldRule, kRecordFieldCount> kLayout{{
    {RecordField::Date, "the date", isDate, "is not a real day YYMMDD", kRefused},
    {RecordField::Time, "the time", isTime, "is not HHMM from 0000 to 2359", kRefused},
    {RecordField::Call, "the call", isCall, "is not letters, digits and \"/\"", kDropped},
    {RecordField::ModeCode, "the mode code", isModeCode, "is not one of 0 to 9", kDropped},
    {RecordField::SentReport, "the sent report", isReport, kNotReport, kDropped},
    {RecordField::SentSerial, "the sent serial", isDigits, kNotDigits, kDropped},
    {RecordField::ReceivedReport, "the received report", isReport, kNotReport, kDropped},
    {RecordField::ReceivedSerial, "the received serial", isEmptyOrDigits, kNotDigits, kDropped},
    {RecordField::ReceivedExchange, "the received exchange", isEmptyOrDigits, kNotDigits, kDropped},
    {RecordField::ReceivedLocator, "the received locator", isEmptyOrFullLocator,
     "is not a full locator", kDropped},
    {RecordField::Points, "the points", nullptr, "", RobotAction::ScoresItself},
    {RecordField::NewExchange, "the new exchange field", isLettersAndDigits, kNotLettersAndDigits,
     kDropped},
    {RecordField::NewLocator, "the new locator field", isLettersAndDigits, kNotLettersAndDigits,
     kDropped},
    {RecordField::NewCountry, "the new country field", isLettersAndDigits, kNotLettersAndDigits,
     kDropped},
    {RecordField::Dupe, "the dupe field", isLettersAndDigits, kNotLettersAndDigits, kDropped},
}};

// Each field stands at its own place in the table.
constexpr bool inRecordOrder() {
    for (std::size_t i = 0; i < kLayout.size(); ++i) {
        if (static_cast<std::size_t>(kLayout[i].field) != i) return false;
    }
    return true;
}
static_assert(inRecordOrder());

}  // namespace

const std::array<RecordFieldRule, kRecordFieldCount>& ediRecordLayout() {
    return kLayout;
}

std::optional<int> recordDate(std::string_view yymmdd) {
    if (yymmdd.size() != 6) return std::nullopt;
    return calendarDate(withCentury(yymmdd.substr(0, 2)) + std::string(yymmdd.substr(2)));
}

std::string modeCode(std::string_view sentReport, std::string_view receivedReport) {
    const bool sentCw = isCw(sentReport);
    const bool receivedCw = isCw(receivedReport);
    if (sentCw) return receivedCw ? "2" : "4";
    return receivedCw ? "3" : "1";
}

std::string formatEdiQsoRecord(const ExchangeFields& fields) {
    std::array<std::string_view, kRecordFieldCount> values{};
    const auto set = [&values](RecordField field, std::string_view value) {
        values[static_cast<std::size_t>(field)] = value;
    };
    // The exchange file holds DDMMYY; the record wants YYMMDD.
    const std::string date =
        mid(fields.date, 5, 2) + mid(fields.date, 3, 2) + mid(fields.date, 1, 2);
    const std::string mode = modeCode(fields.sentReport, fields.receivedReport);
    const std::string locator = upper(fields.receivedLocator);
    set(RecordField::Date, date);
    set(RecordField::Time, fields.time);
    set(RecordField::Call, fields.call);
    set(RecordField::ModeCode, mode);
    set(RecordField::SentReport, fields.sentReport);
    set(RecordField::SentSerial, fields.sentSerial);
    set(RecordField::ReceivedReport, fields.receivedReport);
    // 000 stands for a serial the log left blank or that was no number: an empty field says
    // the exchange is incomplete, 000 would claim a serial never received. The sent serial
    // stays, as a record without one is dropped.
    if (fields.receivedSerial != kNoSerial) set(RecordField::ReceivedSerial, fields.receivedSerial);
    // Anything but a full locator leaves the field empty: the robot drops a record holding part
    // of one, and with it the other station's QSO with us.
    if (isWellFormedLocator(locator)) set(RecordField::ReceivedLocator, locator);
    set(RecordField::Points, fields.pointsText);
    if (fields.isDupe) set(RecordField::Dupe, "D");
    // The received exchange and the new exchange, locator and country fields stay empty.
    std::string record;
    record.reserve(64);
    for (const RecordFieldRule& rule : kLayout) {
        if (rule.field != RecordField::Date) record.push_back(';');
        record.append(values[static_cast<std::size_t>(rule.field)]);
    }
    return record;
}

}  // namespace vhfedi
