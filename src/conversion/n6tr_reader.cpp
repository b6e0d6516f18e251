// The N6TR log as the conversion reads it. A QSO line holds its fields at fixed offsets from
// S, the length of its band prefix.
#include "conversion/n6tr_reader.h"

#include <algorithm>
#include <array>

#include "textfiles/channels.h"
#include "textfiles/text.h"

namespace vhfedi {
namespace {

// Offsets of the fields from S, and their lengths.
struct FieldAt {
    int offset;
    std::size_t length;
};
constexpr FieldAt kDay{5, 2};
constexpr FieldAt kMonthName{8, 3};
constexpr FieldAt kYear{12, 2};
constexpr FieldAt kHour{15, 2};
constexpr FieldAt kMinute{18, 2};
constexpr FieldAt kSentSerial{21, 4};
constexpr FieldAt kCall{27, 11};
constexpr FieldAt kSentReport{42, 3};
constexpr FieldAt kReceivedReport{47, 3};
constexpr FieldAt kReceivedSerial{51, 4};
constexpr FieldAt kLocator{57, 6};
constexpr FieldAt kDupeMark{66, 6};
constexpr FieldAt kLoggedPoints{74, 4};

constexpr std::array<std::string_view, 4> kModeTexts{"CW", "SSB", "DIG", "FM"};

struct MonthName {
    std::string_view name;
    std::string_view digits;
};
constexpr std::array<MonthName, 12> kMonths{{{"Jan", "01"},
                                             {"Feb", "02"},
                                             {"Mar", "03"},
                                             {"Apr", "04"},
                                             {"May", "05"},
                                             {"Jun", "06"},
                                             {"Jul", "07"},
                                             {"Aug", "08"},
                                             {"Sep", "09"},
                                             {"Oct", "10"},
                                             {"Nov", "11"},
                                             {"Dec", "12"}}};

// The characters of a field as mid takes them: shorter at the end of the line, empty past it.
std::string_view fieldText(std::string_view line, int startColumn, FieldAt field) {
    const auto first = static_cast<std::size_t>(startColumn + field.offset);
    if (first > line.size()) return {};
    return line.substr(first - 1, field.length);
}

// The serial rule's digits of a serial field that is blanks around up to four digits, nearly
// every serial of a log: four without a leading zero stand for 1000 to 9999 and are kept, any
// shorter number is below 1000 and keeps its last three, zero-filled. Into `kept`, room for four;
// their count, or 0 when the field is not such a serial.
std::size_t plainSerialDigits(std::string_view serialText, char* kept) {
    std::size_t i = 0;
    while (i < serialText.size() && serialText[i] == ' ') ++i;
    const std::size_t first = i;
    while (i < serialText.size() && serialText[i] >= '0' && serialText[i] <= '9') ++i;
    const std::size_t count = i - first;
    while (i < serialText.size() && serialText[i] == ' ') ++i;
    if (i != serialText.size() || count > 4) return 0;
    const char* const digits = serialText.data() + first;
    if (count == 4 && digits[0] != '0') {
        for (std::size_t k = 0; k < 4; ++k) kept[k] = digits[k];
        return 4;
    }
    // The last three digits, zero-filled on the left.
    for (std::size_t k = 0; k < 3; ++k) {
        kept[k] = k + count >= 3 ? digits[k + count - 3] : '0';
    }
    return 3;
}

// Report (3), then a blank and the serial rule's three digits, or the four of a serial from
// 1000 to 9999.
void assignReportAndSerial(FixedText<7>& out, std::string_view report, std::string_view serial) {
    out.assignFixed(report, 3);
    char kept[4];
    const std::size_t count = plainSerialDigits(serial, kept);
    if (count == 4) {
        out.append(std::string_view(kept, 4));
    } else if (count == 3) {
        out.appendBlanks(1).append(std::string_view(kept, 3));
    } else {
        const SerialDigits digits = serialDigits(serial);
        if (digits.size() == 4) {
            out.append(digits);
        } else {
            out.appendBlanks(1).appendFixed(digits, 3);
        }
    }
}

bool modeTextAt(std::string_view line, std::size_t position) {
    if (position < 1 || position > line.size()) return false;
    const std::string_view rest = line.substr(position - 1);
    for (std::string_view mode : kModeTexts) {
        if (rest.starts_with(mode)) return true;
    }
    return false;
}

}  // namespace

bool isQsoCandidate(std::string_view line, std::string_view logTitle) {
    if (line.empty() || line.front() < '0' || line.front() > '9') return false;
    return line.substr(0, 4) != logTitle.substr(0, 4);
}

std::optional<int> findStartColumn(std::string_view line) {
    std::size_t position = 0;
    for (std::size_t p = 1; p <= 4 && p <= line.size(); ++p) {
        if (static_cast<unsigned char>(line[p - 1]) > 64) {
            position = p;
            break;
        }
    }
    if (position == 0) return std::nullopt;
    if (!modeTextAt(line, position)) {
        for (std::size_t p = position + 1; p <= position + 3; ++p) {
            if (modeTextAt(line, p)) return static_cast<int>(p - 1);
        }
    }
    return static_cast<int>(position - 1);
}

std::optional<std::string_view> monthDigitsFor(std::string_view monthName) {
    for (const MonthName& month : kMonths) {
        if (month.name == monthName) return month.digits;
    }
    return std::nullopt;
}

FixedText<5> mapBand(std::string_view prefix) {
    FixedText<5> band;
    band.assignFixed(prefix, 5);
    if (band == "6    ") {
        band = "   50";
    } else if (band == "2    ") {
        band = "  144";
    }
    return band;
}

SerialDigits serialDigits(std::string_view serialText) {
    // Read as numbers, the serial fields made the conversion of a long log about 30 % slower
    // (the bench, 10^6 lines, one core): the usual ones take their digits as they stand.
    SerialDigits kept;
    char plain[4];
    if (const std::size_t count = plainSerialDigits(serialText, plain)) {
        return kept.append(std::string_view(plain, count));
    }
    const double number = value(serialText);
    if (number >= 1000 && number <= 9999) return kept.append(numberText(number));
    return kept.append(std::string_view(numberText(number + 1000)).substr(1, 3));
}

namespace {

// The fields into the record, each taken by `field(FieldAt)`.
template <class Field>
void cutFields(std::string_view line, int startColumn, const Field& field, std::string& monthDigits,
               QsoRecord& record) {
    record.band = mapBand(line.substr(0, static_cast<std::size_t>(startColumn)));
    if (auto digits = monthDigitsFor(field(kMonthName))) monthDigits = *digits;

    record.date.assignFixed(field(kDay), 2)
        .appendFixed(monthDigits, 2)
        .appendFixed(field(kYear), 2);
    record.hour.assignFixed(field(kHour), 2);
    record.minute.assignFixed(field(kMinute), 2);
    record.call.assignFixed(field(kCall), 11);
    assignReportAndSerial(record.sentField, field(kSentReport), field(kSentSerial));
    assignReportAndSerial(record.receivedField, field(kReceivedReport), field(kReceivedSerial));
    record.locator = field(kLocator);
    for (char& c : record.locator) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    record.dupeMarked = field(kDupeMark) == "*DUPE*";
    record.loggedPoints = field(kLoggedPoints);
}

// A line of S plus this many characters or more holds every field whole.
constexpr std::size_t kFieldsReach = kLoggedPoints.offset + kLoggedPoints.length - 1;

}  // namespace

QsoRecord parseQsoLine(std::string_view line, int startColumn, std::string& monthDigits) {
    QsoRecord record;
    if (line.size() >= static_cast<std::size_t>(startColumn) + kFieldsReach) {
        // Nearly every line holds every field whole: each is its offset and its length, both
        // constants, with no cutting at the line's end.
        const char* const fields = line.data() + startColumn;
        const auto whole = [fields](FieldAt at) {
            return std::string_view(fields + (at.offset - 1), at.length);
        };
        cutFields(line, startColumn, whole, monthDigits, record);
    } else {
        const auto asMidTakesIt = [&](FieldAt at) { return fieldText(line, startColumn, at); };
        cutFields(line, startColumn, asMidTakesIt, monthDigits, record);
    }
    return record;
}

std::optional<int> nextQsoLine(InputFile& input, std::string_view logTitle, std::string& line) {
    while (!input.atEnd()) {
        // What follows a comma is the rest of a note or a title, never a QSO line of its own:
        // "; rain, 2 hours off" must not become a QSO.
        const bool wholeLine = input.atLineStart();
        input.readItem(line);
        if (!wholeLine || !isQsoCandidate(line, logTitle)) continue;
        if (const auto s = findStartColumn(line)) return s;
    }
    return std::nullopt;
}

}  // namespace vhfedi
