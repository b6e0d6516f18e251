// One line of the QSO exchange file <name>.asc: 69 fixed columns per QSO, written by the
// conversion and read back by the EDI writer at the end of the same run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vhfedi {

// What the conversion writes for one QSO.
struct ExchangeRecord {
    std::string date;           // DDMMYY, 6 characters
    std::string hour;           // 2 characters
    std::string minute;         // 2 characters
    std::string call;           // 11 characters, blank-padded
    std::string sentField;      // report (3), blank, serial (3)
    std::string ownLocator;     // the station's own locator
    std::string receivedField;  // report (3), blank, serial (3)
    std::string locator;        // the received locator
    std::string remark;         // "*DUPE*" or 6 blanks
    int16_t points = 0;
};

// The same values as views, so that a line can be built from a QSO's fields where they are.
struct ExchangeView {
    std::string_view date, hour, minute, call, sentField, ownLocator, receivedField, locator,
        remark;
    int16_t points = 0;
};

// What the EDI writer takes back from one line.
struct ExchangeFields {
    std::string date;             // columns 1-6
    std::string time;             // columns 8-11, HHMM
    std::string call;             // columns 13-24, trailing blanks removed
    std::string sentReport;       // columns 25-27, trimmed
    std::string sentSerial;       // columns 28-31, leading blanks removed, 3 or 4 characters
    std::string receivedReport;   // columns 42-44, trimmed
    std::string receivedSerial;   // columns 45-48, leading blanks removed, 3 or 4 characters
    std::string receivedLocator;  // columns 51-56, 6 characters
    bool isDupe = false;          // columns 58-63 read "*DUPE*"
    std::string pointsText;       // columns 65-69, leading blanks removed (a 5-digit value whole)
};

inline constexpr std::size_t kExchangeLineLength = 69;

// The 69-character line (without its line end). Every field keeps its columns: the locators
// are cut or blank-padded to six characters.
std::string formatExchangeLine(const ExchangeRecord& record);
// The same into `line`, reusing its storage from QSO to QSO.
void formatExchangeLine(const ExchangeRecord& record, std::string& line);
void formatExchangeLine(const ExchangeView& record, std::string& line);

ExchangeFields parseExchangeLine(std::string_view line);

}  // namespace vhfedi
