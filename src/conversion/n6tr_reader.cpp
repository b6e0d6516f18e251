// The N6TR log as the conversion reads it. A QSO line holds its fields at fixed offsets from
// S, the length of its band prefix.
#include "conversion/n6tr_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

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

// The digits of a serial field that is only blanks and up to 12 digits, the common case, read
// without the general number reading.
[[gnu::always_inline]] inline std::optional<std::string_view> plainSerial(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t first = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    const std::size_t last = i;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i != text.size() || last - first > 12) return std::nullopt;
    return text.substr(first, last - first);
}

// Up to four digits, the digits the serial rule keeps of a plain serial are its own characters:
// four without a leading zero stand for 1000 to 9999 and are kept whole, anything shorter is
// below 1000 and keeps its last three, zero-filled. Kept: `zeros` zeros, then `own`.
struct OwnDigits {
    std::size_t zeros;
    std::string_view own;
};
[[gnu::always_inline]] inline OwnDigits ownDigits(std::string_view digits) {
    if (digits.size() == 4 && digits[0] != '0') return {0, digits};
    const std::size_t own = std::min<std::size_t>(digits.size(), 3);
    return {3 - own, digits.substr(digits.size() - own)};
}

// The digits the serial rule keeps of a plain serial, into `kept` (room for four); their count.
// A serial from 1000 to 9999 keeps its four; any other the second to fourth of value + 1000,
// which has four digits or more: the three below its leading one.
[[gnu::always_inline]] inline std::size_t keptDigits(std::string_view digits, char* kept) {
    if (digits.size() <= 4) {
        const OwnDigits d = ownDigits(digits);
        std::fill_n(kept, d.zeros, '0');
        std::copy(d.own.begin(), d.own.end(), kept + d.zeros);
        return d.zeros + d.own.size();
    }
    std::int64_t serial = 0;
    for (const char digit : digits) serial = serial * 10 + (digit - '0');
    std::int64_t number = serial;
    std::size_t count = 4;
    if (serial < 1000 || serial > 9999) {
        number = serial + 1000;
        while (number >= 10000) number /= 10;
        count = 3;
    }
    for (std::size_t i = count; i-- > 0; number /= 10) {
        kept[i] = static_cast<char>('0' + number % 10);
    }
    return count;
}

// A serial from 1000 to 9999 keeps its four digits; any other gets the serial rule's three: the
// second to fourth characters of the number text of value + 1000. Written into `buffer`;
// `plain` is plainSerial of the text.
std::string_view serialDigitsOf(std::string_view serialText,
                                const std::optional<std::string_view>& plain, char (&buffer)[24]) {
    if (plain) return std::string_view(buffer, keptDigits(*plain, buffer));
    const double number = value(serialText);
    const bool fourDigits = number >= 1000 && number <= 9999;
    const std::string text = numberText(fourDigits ? number : number + 1000);
    const std::size_t size = std::min(text.size(), sizeof buffer);
    std::memcpy(buffer, text.data(), size);
    return fourDigits ? std::string_view(buffer, size).substr(0, 4)
                      : std::string_view(buffer, size).substr(1, 3);
}

// Report (3), then a blank and three serial digits, or the four digits of a serial from 1000 on.
// Inlined into the cutting of the fields, where the lengths of a whole line's fields are known.
[[gnu::always_inline]] inline void assignReportAndSerial(FixedText<7>& out, std::string_view report,
                                                         std::string_view serial) {
    out.assignFixed(report, 3);
    // The usual serial: its digits go straight from the line into the field. Built in a buffer
    // first, they were read back before the writes had settled, which stalled every line.
    const auto plain = plainSerial(serial);
    if (plain && plain->size() <= 4) {
        const OwnDigits kept = ownDigits(*plain);
        if (kept.zeros + kept.own.size() == 3) out.appendBlanks(1);
        out.append(std::string_view("000", kept.zeros)).append(kept.own);
        return;
    }
    char buffer[24];
    const std::string_view serialDigits = serialDigitsOf(serial, plain, buffer);
    if (serialDigits.size() == 4) {
        out.append(serialDigits);
    } else {
        out.appendBlanks(1).appendFixed(serialDigits, 3);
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

std::string serialDigits(std::string_view serialText) {
    char buffer[24];
    return std::string(serialDigitsOf(serialText, plainSerial(serialText), buffer));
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
        // What follows a comma is the rest of a note or a title, never a QSO line of its own:
        // "; rain, 2 hours off" must not become a QSO.
        const bool wholeLine = input.atLineStart();
        line = input.readItemView(spill);
        if (!wholeLine || !isQsoCandidate(line, logTitle)) continue;
        if (const int s = startColumnOf(line); s >= 0) {
            startColumn = s;
            return true;
        }
    }
    return false;
}

}  // namespace vhfedi
