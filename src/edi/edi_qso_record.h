// One EDI QSO record: the layout of its 15 ";"-separated fields, with the rule the robots read
// each by, and the record made from one line of the QSO exchange file.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "conversion/exchange_line.h"
#include "edi/robot_action.h"

namespace vhfedi {

// The fields of a REG1TEST QSO record, in their order.
enum class RecordField : std::size_t {
    Date,
    Time,
    Call,
    ModeCode,
    SentReport,
    SentSerial,
    ReceivedReport,
    ReceivedSerial,
    ReceivedExchange,
    ReceivedLocator,
    Points,
    NewExchange,
    NewLocator,
    NewCountry,
    Dupe,
};

inline constexpr std::size_t kRecordFieldCount = 15;

// One field of the layout: its name, the rule the robots read its value by, and what they do
// with a record whose value breaks it.
struct RecordFieldRule {
    RecordField field;
    std::string_view name;                  // as a finding names it: "the sent serial"
    bool (*holds)(std::string_view value);  // null: any value; the robots score a QSO themselves
    std::string_view broken;                // what a value that breaks it is not: "is not digits"
    RobotAction action;
};

// The 15 fields in record order.
const std::array<RecordFieldRule, kRecordFieldCount>& ediRecordLayout();

// The day a record's YYMMDD names, as the catalogue's YYYYMMDD number; nothing when it is no
// real day.
std::optional<int> recordDate(std::string_view yymmdd);

// "2" CW both ways, "4" CW sent and SSB received, "3" SSB sent and CW received, "1" SSB both
// ways. A report counts as CW from the value 500 up (599, 579, 500), as SSB below it (59, 449,
// an empty report).
std::string modeCode(std::string_view sentReport, std::string_view receivedReport);

// The record line without its line end: the date as YYMMDD, the time, the call, the mode code,
// reports and serials, the locator, the points, and "D" in the last field for a dupe. A received
// serial of 000 and a locator that is not a full one are written as empty fields.
std::string formatEdiQsoRecord(const ExchangeFields& fields);

}  // namespace vhfedi
