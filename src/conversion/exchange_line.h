// One line of the QSO exchange file <name>.asc: 69 fixed columns per QSO, written by the
// conversion and read back by the EDI writer at the end of the same run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vhfedi {

// The values of one exchange line. The texts are views: the conversion builds a line from the
// fields of the QSO it holds, where they are, so they must outlive the call that formats them.
struct ExchangeRecord {
    std::string_view date;           // DDMMYY, 6 characters
    std::string_view hour;           // 2 characters
    std::string_view minute;         // 2 characters
    std::string_view call;           // 11 characters, blank-padded
    std::string_view sentField;      // report (3), blank, serial (3); or report, serial (4)
    std::string_view ownLocator;     // the station's own locator
    std::string_view receivedField;  // the same for the received report and serial
    std::string_view locator;        // the received locator
    std::string_view remark;         // "*DUPE*" or 6 blanks
    std::int16_t points = 0;
};

// The fields of the line in the order they stand; the columns between them are blanks.
enum class ExchangeField : std::size_t {
    Date,
    Hour,
    Minute,
    Call,
    SentField,
    OwnLocator,
    ReceivedField,
    Locator,
    Remark,
    Points,
};

struct ExchangeColumns {
    std::size_t first;  // counted from 1
    std::size_t width;
    constexpr std::size_t last() const { return first + width - 1; }
};

// The layout of the line, the one place its columns are written down: the conversion writes
// each field into its columns, the EDI writer takes them back from the same ones.
inline constexpr std::array<ExchangeColumns, 10> kExchangeLayout{{
    {1, 6},    // date
    {8, 2},    // hour
    {10, 2},   // minute
    {13, 11},  // call
    {25, 7},   // sent field
    {33, 6},   // own locator
    {42, 7},   // received field
    {51, 6},   // locator
    {58, 6},   // remark
    {65, 5},   // points, right-aligned
}};

constexpr ExchangeColumns columnsOf(ExchangeField field) {
    return kExchangeLayout[static_cast<std::size_t>(field)];
}

inline constexpr std::size_t kExchangeLineLength = columnsOf(ExchangeField::Points).last();
static_assert(kExchangeLineLength == 69);

// A report-and-serial field: the report in its first three characters, the serial after them
// (a blank, then the digits).
inline constexpr std::size_t kReportWidth = 3;

// What the EDI writer takes back from one line.
struct ExchangeFields {
    std::string date;             // 6 characters
    std::string time;             // HHMM, the hour and minute columns
    std::string call;             // the call and the blank after it, trailing blanks removed
    std::string sentReport;       // trimmed
    std::string sentSerial;       // leading blanks removed, 3 or 4 characters
    std::string receivedReport;   // trimmed
    std::string receivedSerial;   // leading blanks removed, 3 or 4 characters
    std::string receivedLocator;  // 6 characters
    bool isDupe = false;          // the remark reads "*DUPE*"
    std::string pointsText;       // leading blanks removed (a 5-digit value whole)
};

// The characters of the points at their widest ("-32768").
inline constexpr std::size_t kMaxPointsText = 6;

// One formatted line, held in place. Only the characters of the line are ever written: the
// room after them is left as it was, not cleared.
class ExchangeLine {
public:
    // The most characters a line has: its columns before the points, and the widest points.
    static constexpr std::size_t kRoom =
        columnsOf(ExchangeField::Points).first - 1 + kMaxPointsText;

    std::string_view view() const { return std::string_view(text_.data(), size_); }
    operator std::string_view() const { return view(); }

private:
    friend ExchangeLine formatExchangeLine(const ExchangeRecord& record);
    ExchangeLine() {}  // the characters stay unset until formatExchangeLine writes them

    std::array<char, kRoom> text_;
    std::size_t size_ = 0;
};

// The 69-character line (without its line end). Every field keeps its columns: the texts are
// cut or blank-padded to their widths, the locators to six characters; only points wider than
// their five columns print whole.
ExchangeLine formatExchangeLine(const ExchangeRecord& record);

// A field taken into a fixed width (date, time, serials, locator) is blank-padded on the right
// when the line is too short; the others are then shorter or empty.
ExchangeFields parseExchangeLine(std::string_view line);

}  // namespace vhfedi
