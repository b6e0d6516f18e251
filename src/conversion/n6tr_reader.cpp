// The N6TR log as the conversion reads it. A QSO line holds its fields at fixed offsets from
// S, the length of its band prefix.
#include "conversion/n6tr_reader.h"

#include <array>

#include "console/channels.h"
#include "console/text.h"
#include "conversion/conversion_run.h"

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

// Appends text cut or blank-padded to width.
void appendFixed(std::string& out, std::string_view text, std::size_t width) {
    text = text.substr(0, width);
    out.append(text);
    out.append(width - text.size(), ' ');
}

void assignFixed(std::string& out, std::string_view text, std::size_t width) {
    out.clear();
    appendFixed(out, text, width);
}

// Report (3), a blank and the serial digits (3).
void assignReportAndSerial(std::string& out, std::string_view report, std::string_view serial) {
    out.clear();
    appendFixed(out, report, 3);
    out.push_back(' ');
    appendFixed(out, serialDigits(serial), 3);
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

std::string mapBand(std::string_view prefix) {
    std::string band;
    assignFixed(band, prefix, 5);
    if (band == "6    ") return "   50";
    if (band == "2    ") return "  144";
    return band;
}

std::string serialDigits(std::string_view serialText) {
    return mid(numberText(value(serialText) + 1000), 2, 3);
}

void parseQsoLine(std::string_view line, int startColumn, std::string& monthDigits,
                  QsoRecord& record) {
    const int s = startColumn;
    record.band = mapBand(line.substr(0, static_cast<std::size_t>(s)));
    if (auto digits = monthDigitsFor(fieldText(line, s, kMonthName))) monthDigits = *digits;

    record.date.clear();
    appendFixed(record.date, fieldText(line, s, kDay), 2);
    appendFixed(record.date, monthDigits, 2);
    appendFixed(record.date, fieldText(line, s, kYear), 2);
    assignFixed(record.hour, fieldText(line, s, kHour), 2);
    assignFixed(record.minute, fieldText(line, s, kMinute), 2);
    assignFixed(record.call, fieldText(line, s, kCall), 11);
    assignReportAndSerial(record.sentField, fieldText(line, s, kSentReport),
                          fieldText(line, s, kSentSerial));
    assignReportAndSerial(record.receivedField, fieldText(line, s, kReceivedReport),
                          fieldText(line, s, kReceivedSerial));
    record.locator = upper(fieldText(line, s, kLocator));
    record.dupeMarked = fieldText(line, s, kDupeMark) == "*DUPE*";
    record.loggedPoints.assign(fieldText(line, s, kLoggedPoints));
}

bool nextQsoLine(Channels& channels, std::string_view logTitle, std::string& line,
                 int& startColumn) {
    InputFile& input = channels.input(kDatChannel);
    while (!input.atEnd()) {
        input.readItem(line);
        if (!isQsoCandidate(line, logTitle)) continue;
        if (const auto s = findStartColumn(line)) {
            startColumn = *s;
            return true;
        }
    }
    return false;
}

}  // namespace vhfedi
