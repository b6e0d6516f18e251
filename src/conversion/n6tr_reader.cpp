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

// Report (3), then a blank and the serial rule's three digits, or the four of a serial from
// 1000 to 9999.
void assignReportAndSerial(FixedText<7>& out, std::string_view report, std::string_view serial) {
    out.assignFixed(report, 3);
    const SerialDigits digits = serialDigits(serial);
    if (digits.size() == 4) {
        out.append(digits);
    } else {
        out.appendBlanks(1).appendFixed(digits, 3);
    }
}

// Inlined where the fields are cut, as it runs for every QSO.
template <std::size_t N>
[[gnu::always_inline]] inline void assignBand(FixedText<N>& band, std::string_view prefix) {
    // The prefix is looked at where it lies: the band field, read back just after it is
    // written, would wait for the writes to settle.
    const auto blanksOnly = [](std::string_view text) {
        return text.find_first_not_of(' ') == std::string_view::npos;
    };
    const std::string_view cut = prefix.substr(0, 5);
    const auto alone = [&](char code) {
        return cut.size() >= 1 && cut[0] == code && blanksOnly(cut.substr(1));
    };
    if (alone('6')) {
        band = "   50";
    } else if (alone('2')) {
        band = "  144";
    } else {
        band.assignFixed(prefix, 5);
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
    // At most four characters, compared in place: a library compare costs more than it saves.
    const std::string_view head = line.substr(0, 4);
    const std::string_view titleHead = logTitle.substr(0, 4);
    if (head.size() != titleHead.size()) return true;
    for (std::size_t i = 0; i < head.size(); ++i) {
        if (head[i] != titleHead[i]) return true;
    }
    return false;
}

namespace {

// findStartColumn with -1 for no start column. Kept apart so that the reading loop gets the
// value in a register: a returned optional<int> went through memory in two parts and was read
// back whole, which stalled every line.
int startColumnOf(std::string_view line) {
    std::size_t position = 0;
    for (std::size_t p = 1; p <= 4 && p <= line.size(); ++p) {
        if (static_cast<unsigned char>(line[p - 1]) > 64) {
            position = p;
            break;
        }
    }
    if (position == 0) return -1;
    if (!modeTextAt(line, position)) {
        for (std::size_t p = position + 1; p <= position + 3; ++p) {
            if (modeTextAt(line, p)) return static_cast<int>(p - 1);
        }
    }
    return static_cast<int>(position - 1);
}

}  // namespace

std::optional<int> findStartColumn(std::string_view line) {
    const int s = startColumnOf(line);
    if (s < 0) return std::nullopt;
    return s;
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

std::string mapBand(std::string_view prefix) {
    FixedText<5> band;
    assignBand(band, prefix);
    return std::string(band.view());
}

SerialDigits serialDigits(std::string_view serialText) {
    // Nearly every serial field is up to four digits among blanks, and their digits are the
    // ones kept: four without a leading zero stand for 1000 to 9999, anything shorter for less
    // than 1000 and keeps its last three, zero-filled. Read as numbers instead, these fields
    // made the conversion of a long log about 30 % slower (the bench, 10^6 lines, one core).
    std::size_t i = 0;
    while (i < serialText.size() && serialText[i] == ' ') ++i;
    const std::size_t first = i;
    while (i < serialText.size() && serialText[i] >= '0' && serialText[i] <= '9') ++i;
    const std::string_view digits = serialText.substr(first, i - first);
    while (i < serialText.size() && serialText[i] == ' ') ++i;
    SerialDigits kept;
    if (i == serialText.size() && digits.size() <= 4) {
        if (digits.size() == 4 && digits.front() != '0') return kept.append(digits);
        const std::size_t own = std::min<std::size_t>(digits.size(), 3);
        return kept.append(std::string_view("000", 3 - own))
            .append(digits.substr(digits.size() - own));
    }
    const double number = value(serialText);
    if (number >= 1000 && number <= 9999) return kept.append(numberText(number));
    return kept.append(std::string_view(numberText(number + 1000)).substr(1, 3));
}

namespace {

// The fields into the record, each taken by `field(FieldAt)`.
template <class Field>
void cutFields(std::string_view line, int s, const Field& field, std::string& monthDigits,
               QsoRecord& record) {
    assignBand(record.band, line.substr(0, static_cast<std::size_t>(s)));
    if (auto digits = monthDigitsFor(field(kMonthName))) {
        if (monthDigits != *digits) monthDigits = *digits;  // most lines keep the month
    }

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

void parseQsoLine(std::string_view line, int startColumn, std::string& monthDigits,
                  QsoRecord& record) {
    const int s = startColumn;
    if (line.size() >= static_cast<std::size_t>(s) + kFieldsReach) {
        // The usual line holds every field whole: each is cut at its offset with its length,
        // both constants, and the copies into the record need no cutting at the line's end.
        const char* const fields = line.data() + s;  // within the line: checked just above
        const auto whole = [&](FieldAt at) {
            return std::string_view(fields + (at.offset - 1), at.length);
        };
        cutFields(line, s, whole, monthDigits, record);
    } else {
        const auto asMidTakesIt = [&](FieldAt at) { return fieldText(line, s, at); };
        cutFields(line, s, asMidTakesIt, monthDigits, record);
    }
}

bool nextQsoLine(InputFile& input, std::string_view logTitle, std::string_view& line,
                 std::string& spill, int& startColumn) {
    while (!input.atEnd()) {
        line = input.readItemView(spill);
        if (!isQsoCandidate(line, logTitle)) continue;
        if (const int s = startColumnOf(line); s >= 0) {
            startColumn = s;
            return true;
        }
    }
    return false;
}

}  // namespace vhfedi
