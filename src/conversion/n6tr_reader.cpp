// The N6TR log as the conversion reads it. A QSO line holds its fields at fixed offsets from
// S, the length of its band prefix.
#include "conversion/n6tr_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "textfiles/channels.h"
#include "textfiles/runtime_error.h"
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

// A line of S plus this many characters or more holds every field whole.
constexpr std::size_t kFieldsReach = kLoggedPoints.offset + kLoggedPoints.length - 1;

// The characters of a line after S up to the end of its last field, blank-padded: a field read
// here is the field as mid takes it, cut at the line's end, then blank-padded to its length.
class LineFields {
public:
    LineFields(std::string_view line, int startColumn) {
        const std::size_t s = std::min(static_cast<std::size_t>(startColumn), line.size());
        held_ = line.size() - s;
        chars_.fill(' ');
        std::copy_n(line.data() + s, std::min(held_, kFieldsReach), chars_.data());
    }

    // The field blank-padded to its length.
    const char* at(FieldAt field) const { return chars_.data() + (field.offset - 1); }
    char* at(FieldAt field) { return chars_.data() + (field.offset - 1); }
    std::string_view text(FieldAt field) const { return std::string_view(at(field), field.length); }
    // How many of the field's characters the line holds.
    std::size_t heldLength(FieldAt field) const {
        const auto first = static_cast<std::size_t>(field.offset - 1);
        return first < held_ ? std::min(field.length, held_ - first) : 0;
    }

private:
    std::array<char, kFieldsReach> chars_;
    std::size_t held_;  // the line's characters after S
};

// The serial rule's digits of a four-character serial field that is blanks around up to four
// digits, nearly every serial of a log: four without a leading zero stand for 1000 to 9999 and
// are kept, any shorter number is below 1000 and keeps its last three, zero-filled. Into `kept`,
// room for four; their count, or 0 when the field is not such a serial.
std::size_t plainSerialDigits(const char* field, char* kept) {
    std::size_t i = 0;
    while (i < 4 && field[i] == ' ') ++i;
    const std::size_t first = i;
    while (i < 4 && field[i] >= '0' && field[i] <= '9') ++i;
    const std::size_t count = i - first;
    while (i < 4 && field[i] == ' ') ++i;
    if (i != 4) return 0;
    const char* const digits = field + first;
    if (count == 4 && digits[0] != '0') {
        std::copy_n(digits, 4, kept);
        return 4;
    }
    // The last three digits, zero-filled on the left.
    for (std::size_t k = 0; k < 3; ++k) kept[k] = k + count >= 3 ? digits[k + count - 3] : '0';
    return 3;
}

// Whether the characters at `at` are those of `text`.
template <std::size_t N>
bool holds(const char* at, const char (&text)[N]) {
    for (std::size_t k = 0; k + 1 < N; ++k) {
        if (at[k] != text[k]) return false;
    }
    return true;
}

bool modeTextAt(std::string_view line, std::size_t position) {
    if (position < 1 || position > line.size()) return false;
    const std::string_view rest = line.substr(position - 1);
    for (std::string_view mode : kModeTexts) {
        if (rest.starts_with(mode)) return true;
    }
    return false;
}

// The day, the month digits carried over from line to line, and the year.
FixedText<6> dateOf(const LineFields& fields, MonthDigits& monthDigits) {
    if (auto digits = monthDigitsFor(fields.text(kMonthName))) {
        monthDigits.assignFirst(digits->data(), 2);
    }
    return qsoDate(fields.text(kDay), monthDigits, fields.text(kYear));
}

}  // namespace

bool isQsoCandidate(std::string_view line, std::string_view logTitle) {
    if (line.empty() || line.front() < '0' || line.front() > '9') return false;
    const std::size_t length = std::min<std::size_t>(line.size(), 4);
    if (std::min<std::size_t>(logTitle.size(), 4) != length) return true;
    return !std::equal(line.begin(), line.begin() + length, logTitle.begin());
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
    if (monthName.size() != 3) return std::nullopt;
    for (const MonthName& month : kMonths) {
        if (month.name[0] == monthName[0] && month.name[1] == monthName[1] &&
            month.name[2] == monthName[2]) {
            return month.digits;
        }
    }
    return std::nullopt;
}

FixedText<5> mapBand(std::string_view prefix) {
    std::array<char, 5> chars;
    for (std::size_t k = 0; k < chars.size(); ++k) chars[k] = k < prefix.size() ? prefix[k] : ' ';
    if (holds(chars.data() + 1, "    ")) {
        if (chars[0] == '6') {
            std::copy_n("   50", 5, chars.data());
        } else if (chars[0] == '2') {
            std::copy_n("  144", 5, chars.data());
        }
    }
    FixedText<5> band;
    return band.assignFirst(chars.data(), chars.size());
}

SerialDigits serialDigits(std::string_view serialText) {
    // Read as numbers, the serial fields made the conversion of a long log about a fifth slower
    // (the bench, 10^6 lines, one core): the usual ones take their digits as they stand.
    SerialDigits kept;
    const std::size_t first = serialText.find_first_not_of(' ');
    const std::string_view digitsText =
        first == std::string_view::npos
            ? std::string_view()
            : serialText.substr(first, serialText.find_last_not_of(' ') + 1 - first);
    if (digitsText.size() <= 4) {
        // Its characters right-aligned in a serial field.
        std::array<char, 4> field;
        field.fill(' ');
        std::copy(digitsText.begin(), digitsText.end(), field.end() - digitsText.size());
        char plain[4];
        if (const std::size_t count = plainSerialDigits(field.data(), plain)) {
            return kept.append(std::string_view(plain, count));
        }
    }
    try {
        const double number = value(serialText);
        if (number >= 1000 && number <= 9999) return kept.append(numberText(number));
        return kept.append(std::string_view(numberText(number + 1000)).substr(1, 3));
    } catch (const RuntimeError&) {
        throw ValueError("the serial \"" + trim(serialText) + "\" does not fit");
    }
}

FixedText<7> reportAndSerial(std::string_view report, std::string_view serialColumn) {
    const SerialDigits rule = serialDigits(serialColumn);
    FixedText<7> field;
    field.assignFixed(report, 3);
    if (rule.size() == 4) {
        field.append(rule);
    } else {
        field.appendBlanks(1).appendFixed(rule, 3);
    }
    return field;
}

FixedText<6> qsoDate(std::string_view day, std::string_view monthDigits, std::string_view year) {
    FixedText<6> date;
    date.appendFixed(day, 2).appendFixed(monthDigits, 2).appendFixed(year, 2);
    return date;
}

FixedText<6> qsoDate(std::string_view line, int startColumn, MonthDigits& monthDigits) {
    return dateOf(LineFields(line, startColumn), monthDigits);
}

QsoRecord parseQsoLine(std::string_view line, int startColumn, MonthDigits& monthDigits) {
    LineFields fields(line, startColumn);
    QsoRecord record;
    record.band = mapBand(line.substr(0, static_cast<std::size_t>(startColumn)));
    record.date = dateOf(fields, monthDigits);
    record.hour.assignFirst(fields.at(kHour), 2);
    record.minute.assignFirst(fields.at(kMinute), 2);
    record.call.assignFirst(fields.at(kCall), 11);
    record.sentField = reportAndSerial(fields.text(kSentReport), fields.text(kSentSerial));
    record.receivedField =
        reportAndSerial(fields.text(kReceivedReport), fields.text(kReceivedSerial));
    char* const locator = fields.at(kLocator);
    for (std::size_t k = 0; k < kLocator.length; ++k) locator[k] = upperByte(locator[k]);
    record.locator.assignFirst(locator, fields.heldLength(kLocator));
    record.dupeMarked = holds(fields.at(kDupeMark), "*DUPE*");
    record.loggedPoints.assignFirst(fields.at(kLoggedPoints), fields.heldLength(kLoggedPoints));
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
