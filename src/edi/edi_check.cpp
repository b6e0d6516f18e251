// The rules the contest robots read an EDI file by, each with what the robot does when it is
// broken.
#include "edi/edi_check.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "conversion/scoring.h"
#include "textfiles/text.h"
#include "titlepage/catalogue.h"

namespace vhfedi {
namespace {

// The header keys the rules below read, by their catalogue numbers.
constexpr int kTDate = 2;
constexpr int kPCall = 3;
constexpr int kPWWLo = 4;
constexpr int kPSect = 8;
constexpr int kPBand = 9;
constexpr int kRHBBS = 19;
constexpr int kSPowe = 23;
constexpr int kCQSOs = 27;
constexpr int kCQSOP = 28;
constexpr int kCWWLs = 29;
constexpr int kCToSc = 35;
constexpr int kCODXC = 36;

// The robot's upload form takes files of at most 500 KB.
constexpr std::size_t kUploadLimit = 512000;
constexpr std::size_t kRecordFields = 15;

// The band designations of PBand; the Czech robot refuses those it does not know, while other
// robots take them.
struct BandDesignation {
    std::string_view text;
    bool czechRobotKnowsIt;
};
constexpr std::array<BandDesignation, 16> kBands{{
    {"50 MHz", false},
    {"70 MHz", false},
    {"144 MHz", true},
    {"432 MHz", true},
    {"1,3 GHz", true},
    {"2,3 GHz", true},
    {"3,4 GHz", true},
    {"5,7 GHz", true},
    {"10 GHz", true},
    {"24 GHz", true},
    {"47 GHz", true},
    {"76 GHz", true},
    {"122 GHz", true},
    {"134 GHz", false},
    {"144 GHz", false},
    {"248 GHz", false},
}};

// Counts and points past this are not taken as numbers, and sums stop there: no sum overflows.
constexpr std::uint64_t kLargestNumber = 999'999'999'999'999;

enum class LineEnd { CrLf, Lf, Cr, None };

struct Line {
    std::string_view text;  // without its line end
    LineEnd end = LineEnd::CrLf;
};

// Lines end at LF, as the robots cut them; the CR before it belongs to the line end.
std::vector<Line> splitLines(std::string_view bytes) {
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t lf = bytes.find('\n', at);
        const std::size_t stop = lf == std::string_view::npos ? bytes.size() : lf;
        Line line{bytes.substr(at, stop - at),
                  lf == std::string_view::npos ? LineEnd::None : LineEnd::Lf};
        if (line.text.ends_with('\r')) {
            line.text.remove_suffix(1);
            line.end = line.end == LineEnd::Lf ? LineEnd::CrLf : LineEnd::Cr;
        }
        lines.push_back(line);
        at = stop + 1;
    }
    return lines;
}

char upperByte(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return upperByte(x) == upperByte(y);
           });
}

bool startsNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalNoCase(text.substr(0, prefix.size()), prefix);
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}
bool isLettersAndDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return isLetter(c) || isDigit(c); });
}

std::optional<std::uint64_t> wholeNumber(std::string_view text) {
    if (!isDigits(text)) return std::nullopt;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number > kLargestNumber) {
        return std::nullopt;
    }
    return number;
}

// A value as the finding shows it: quoted, control and 8-bit bytes as \xNN, long ones cut.
std::string shown(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == kLongest) {
            out += "...";
            break;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c >= 127) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out + "\"";
}

std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

int digitsValue(std::string_view digits) {
    int number = 0;
    for (char c : digits) number = number * 10 + (c - '0');
    return number;
}

// YYYYMMDD as a number that orders as the days do; nothing when it is not a real day.
std::optional<int> fullDate(std::string_view text) {
    if (text.size() != 8 || !isDigits(text)) return std::nullopt;
    const int year = digitsValue(text.substr(0, 4));
    const int month = digitsValue(text.substr(4, 2));
    const int day = digitsValue(text.substr(6, 2));
    if (!isCalendarDay(year, month, day)) return std::nullopt;
    return year * 10000 + month * 100 + day;
}

// A record's YYMMDD: years 00 to 79 are 20yy, 80 to 99 are 19yy.
std::optional<int> recordDate(std::string_view text) {
    if (text.size() != 6 || !isDigits(text)) return std::nullopt;
    const int shortYear = digitsValue(text.substr(0, 2));
    return fullDate(std::to_string(shortYear < 80 ? 2000 + shortYear : 1900 + shortYear) +
                    std::string(text.substr(2)));
}

bool isTime(std::string_view text) {
    return text.size() == 4 && isDigits(text) && digitsValue(text.substr(0, 2)) <= 23 &&
           digitsValue(text.substr(2, 2)) <= 59;
}

bool isCall(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return isLetter(c) || isDigit(c) || c == '/';
    });
}

// Digits with at most one letter at the end: 59, 599, 59A, 57S.
bool isReport(std::string_view text) {
    if (!text.empty() && isLetter(text.back())) text.remove_suffix(1);
    return std::all_of(text.begin(), text.end(), isDigit);
}

// The decimal number at the start of a text, as a robot that reads the leading number finds it.
std::string_view leadingDecimal(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && isDigit(text[end])) ++end;
    if (end > 0 && end + 1 < text.size() && (text[end] == ',' || text[end] == '.') &&
        isDigit(text[end + 1])) {
        end += 2;
        while (end < text.size() && isDigit(text[end])) ++end;
    }
    return text.substr(0, end);
}

// Six characters of a locator, in either case, as the robots read it.
bool isFullLocator(std::string_view text) {
    return isWellFormedLocator(upper(text));
}

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The points the tool itself gives a QSO with a locator, from the station's own locator: one
// per kilometre, and 1 for the own sub-square.
class PointsReference {
public:
    explicit PointsReference(std::string_view ownLocator)
        : answers_{.baseName = {},
                   .ownLocator = upper(ownLocator),
                   .ownPoint = locatorToGeoPoint(upper(ownLocator)),
                   .checkDistances = true,
                   .processDupes = false},
          meter_(answers_.ownPoint) {}

    const std::string& ownLocator() const { return answers_.ownLocator; }

    // The locator must be a full locator, in either case.
    std::int64_t pointsFor(std::string_view locator) {
        QsoRecord record;
        record.locator = upper(locator);
        return scoreQso(record, answers_, meter_, totals_).points;
    }

private:
    StartAnswers answers_;
    DistanceMeter meter_;
    ConversionTotals totals_;  // the scoring keeps its totals; no rule here reads them
};

// A header key as the file gives it.
struct KeyLine {
    std::size_t line = 0;
    std::string_view value;
};

class Checker {
public:
    Checker(std::string_view fileName, std::string_view bytes)
        : fileName_(fileName), bytes_(bytes), lines_(splitLines(bytes)) {}

    EdiCheck run() {
        checkUploadLimits();
        findSections();
        checkLineEnds();
        checkOpeningLine();
        readHeader();
        checkHeaderValues();
        checkSections();
        checkRecords();
        checkClaims();
        std::stable_sort(check_.findings.begin(), check_.findings.end(),
                         [](const EdiFinding& a, const EdiFinding& b) { return a.line < b.line; });
        return std::move(check_);
    }

private:
    void error(std::size_t line, std::string text) {
        check_.findings.push_back({line, FindingKind::Error, std::move(text)});
    }
    void warning(std::size_t line, std::string text) {
        check_.findings.push_back({line, FindingKind::Warning, std::move(text)});
    }

    // ---- The file

    // What the upload form refuses: a file over its size, a name without its endings.
    void checkUploadLimits() {
        if (bytes_.size() > kUploadLimit) {
            warning(0, "the file has " + std::to_string(bytes_.size()) +
                           " bytes: the upload form refuses a file over 500 KB (" +
                           std::to_string(kUploadLimit) + " bytes)");
        }
        const std::size_t slash = fileName_.rfind('/');
        const std::string_view name =
            slash == std::string_view::npos ? fileName_ : fileName_.substr(slash + 1);
        const std::string_view extension = name.size() >= 4 ? name.substr(name.size() - 4) : "";
        if (!equalNoCase(extension, ".edi") && !equalNoCase(extension, ".txt")) {
            warning(0, "the name does not end in .edi or .txt: the upload form refuses it");
        }
    }

    // The header runs from the opening line to [Remarks] or [QSORecords;N], whichever comes
    // first; the remarks to [QSORecords;N]; the records to the end.
    void findSections() {
        const std::size_t count = lines_.size();
        headerBegin_ = count > 0 && lines_[0].text.starts_with('[') ? 1 : 0;
        recordsAt_ = count;
        for (std::size_t i = headerBegin_; i < count; ++i) {
            if (startsNoCase(lines_[i].text, "[QSORecords")) {
                recordsAt_ = i;
                break;
            }
        }
        remarksAt_ = recordsAt_;
        for (std::size_t i = headerBegin_; i < recordsAt_; ++i) {
            if (equalNoCase(lines_[i].text, "[Remarks]")) {
                remarksAt_ = i;
                break;
            }
        }
    }

    void checkLineEnds() {
        checkLineEnds(0, remarksAt_, FindingKind::Error,
                      "the robot reads lines up to CR LF and may misread this one and the next");
        checkLineEnds(remarksAt_, recordsAt_, FindingKind::Warning,
                      "a remark typed with Ctrl+Enter holds one; the robot may join the lines");
        checkLineEnds(recordsAt_, lines_.size(), FindingKind::Error,
                      "the robot reads lines up to CR LF and may misread this one and the next");
    }

    // One finding per section, at its first line that does not end with CR LF.
    void checkLineEnds(std::size_t begin, std::size_t end, FindingKind kind,
                       std::string_view consequence) {
        for (std::size_t i = begin; i < end; ++i) {
            const LineEnd lineEnd = lines_[i].end;
            if (lineEnd == LineEnd::CrLf) continue;
            const std::string_view what = lineEnd == LineEnd::Lf   ? "ends with LF alone"
                                          : lineEnd == LineEnd::Cr ? "ends with CR alone"
                                                                   : "has no line end";
            check_.findings.push_back(
                {i + 1, kind,
                 "the line " + std::string(what) + ", not CR LF: " + std::string(consequence)});
            return;
        }
    }

    // A control byte breaks a header value or a record as the robot reads it; the remarks are
    // free text and are not looked into.
    bool hasControlByte(std::size_t index, std::string_view consequence) {
        const std::string_view text = lines_[index].text;
        const auto at = std::find_if(text.begin(), text.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 32; });
        if (at == text.end()) return false;
        error(index + 1, "a control byte (code " + std::to_string(static_cast<unsigned char>(*at)) +
                             ") at column " + std::to_string(at - text.begin() + 1) + ": " +
                             std::string(consequence));
        return true;
    }

    void checkOpeningLine() {
        if (lines_.empty()) {
            error(0, "the file is empty, not a REG1TEST file: the robot refuses it");
            return;
        }
        if (lines_[0].text != "[REG1TEST;1]") {
            error(1, "the first line is " + shown(lines_[0].text) +
                         ", not [REG1TEST;1]: the robot refuses the file");
        }
    }

    // ---- The header

    void readHeader() {
        for (std::size_t i = 0; i < remarksAt_; ++i) {
            // The value is read all the same: its own rules still hold.
            hasControlByte(i, "the robot takes it into the value");
            if (i < headerBegin_) continue;
            const std::string_view text = lines_[i].text;
            const std::size_t equals = text.find('=');
            if (equals == std::string_view::npos) continue;
            const std::string_view key = text.substr(0, equals + 1);
            for (int number = 1; number <= kEdiKeyCount; ++number) {
                const std::string_view expected = ediKey(number).text;
                if (!equalNoCase(key, expected)) continue;
                readKey(number, i + 1, key, text.substr(equals + 1));
                break;
            }
        }
    }

    void readKey(int number, std::size_t line, std::string_view key, std::string_view value) {
        const std::string_view expected = ediKey(number).text;
        if (key != expected) {
            error(line, "the key " + std::string(key) + " is spelled " + std::string(expected) +
                            " where the robot looks it up: the robot does not find it");
        }
        std::optional<KeyLine>& slot = keys_[static_cast<std::size_t>(number - 1)];
        if (slot) {
            error(line, std::string(expected) + " again (first on line " +
                            std::to_string(slot->line) +
                            "): the robot takes one of the two values, not both");
            return;
        }
        slot = KeyLine{line, value};
        if (value.find('=') != std::string_view::npos) {
            const std::string_view taken = value.substr(value.rfind('=') + 1);
            warning(line,
                    "the value of " + std::string(expected) +
                        " holds \"=\": the robot splits the line at its last \"=\" and takes " +
                        shown(taken) + " as the value");
        }
    }

    std::string_view value(int key) const {
        const auto& slot = keys_[static_cast<std::size_t>(key - 1)];
        return slot ? slot->value : std::string_view();
    }
    // The line of a key; 0, for the whole file, when the file has no such line.
    std::size_t lineOf(int key) const {
        const auto& slot = keys_[static_cast<std::size_t>(key - 1)];
        return slot ? slot->line : 0;
    }
    std::string keyText(int key) const { return std::string(ediKey(key).text); }
    // "PCall= is empty", or "no PCall= line" for a key the file lacks.
    std::string emptyKey(int key) const {
        return lineOf(key) == 0 ? "no " + keyText(key) + " line" : keyText(key) + " is empty";
    }

    void checkHeaderValues() {
        checkDates();
        if (value(kPCall).empty()) {
            error(lineOf(kPCall), emptyKey(kPCall) + ": the robot cannot tell whose log it is");
        }
        if (isFullLocator(value(kPWWLo))) {
            points_.emplace(value(kPWWLo));
        } else if (value(kPWWLo).empty()) {
            error(lineOf(kPWWLo),
                  emptyKey(kPWWLo) + ": the robot has no own locator to measure the QSOs from");
        } else {
            error(lineOf(kPWWLo), keyText(kPWWLo) + shown(value(kPWWLo)) +
                                      " is not a full locator of six characters: the robot "
                                      "cannot measure the QSOs from it");
        }
        if (value(kPSect).empty()) {
            error(lineOf(kPSect),
                  emptyKey(kPSect) + ": the robot cannot place the log in a section");
        }
        checkBand();
        checkPower();
        if (value(kRHBBS).find_first_of("; ") != std::string_view::npos) {
            warning(lineOf(kRHBBS), keyText(kRHBBS) +
                                        " holds a \";\" or a blank: the robot "
                                        "takes the whole value as the e-mail address");
        }
        for (int key : {kCQSOs, kCQSOP, kCWWLs, kCToSc}) checkNumbers(key);
        odx_ = splitAt(value(kCODXC), ';');
    }

    void checkDates() {
        const std::size_t line = lineOf(kTDate);
        const std::string_view text = value(kTDate);
        const std::size_t separator = text.find(';');
        const std::string_view first = text.substr(0, separator);
        const std::string_view second =
            separator == std::string_view::npos ? std::string_view() : text.substr(separator + 1);
        const std::string consequence = ": the robot refuses the upload";
        if (text.empty()) {
            error(line, emptyKey(kTDate) + consequence);
            return;
        }
        const std::optional<int> from = fullDate(first);
        if (!from) {
            error(line, "the first date of " + keyText(kTDate) + ", " + shown(first) +
                            ", is not a real day YYYYMMDD" + consequence);
            return;
        }
        std::optional<int> to = from;
        if (second.empty()) {
            warning(line, keyText(kTDate) + " has no second date: the robot has only " +
                              std::string(first) + " to match the days of the QSOs with");
        } else {
            to = fullDate(second);
            if (!to) {
                error(line, "the second date of " + keyText(kTDate) + ", " + shown(second) +
                                ", is not a real day YYYYMMDD" + consequence);
                return;
            }
            if (*from > *to) {
                error(line, "the first date of " + keyText(kTDate) + " is after the second" +
                                consequence);
                return;
            }
        }
        contestDays_ = {*from, *to};
    }

    void checkBand() {
        const std::string_view band = value(kPBand);
        std::string wanted = upper(band);
        std::replace(wanted.begin(), wanted.end(), '.', ',');
        for (const BandDesignation& designation : kBands) {
            if (wanted != upper(designation.text)) continue;
            if (!designation.czechRobotKnowsIt) {
                warning(lineOf(kPBand),
                        keyText(kPBand) + std::string(band) +
                            ": the Czech robot does not know this band and refuses the file; "
                            "other robots take it");
            }
            return;
        }
        const std::string what = band.empty()
                                     ? emptyKey(kPBand)
                                     : keyText(kPBand) + shown(band) + " is not a band designation";
        error(lineOf(kPBand), what +
                                  " (144 MHz, 432 MHz, 1,3 GHz, 10 GHz and so on): the "
                                  "robot refuses the file");
    }

    void checkPower() {
        const std::string_view power = value(kSPowe);
        if (power.empty() || isDecimalNumber(power)) return;
        const std::string_view leading = leadingDecimal(power);
        error(lineOf(kSPowe),
              keyText(kSPowe) + shown(power) + " is not a number: the robot reads " +
                  (leading.empty() ? std::string("no number from it")
                                   : "the leading number only, " + std::string(leading) + " W"));
    }

    void checkNumbers(int key) {
        const std::vector<std::string_view> parts = splitAt(value(key), ';');
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (parts[i].empty() || isDigits(parts[i])) continue;
            error(lineOf(key), "value " + std::to_string(i + 1) + " of " + keyText(key) + ", " +
                                   shown(parts[i]) +
                                   ", is not a number: the robot cannot read the count");
        }
    }

    // ---- The sections

    void checkSections() {
        if (remarksAt_ == recordsAt_) {
            warning(0,
                    "no [Remarks] line: REG1TEST puts the remarks before the records, and a "
                    "robot may not take the file without them");
        }
        if (recordsAt_ == lines_.size()) {
            error(0, "no [QSORecords;N] line: the robot finds no QSOs and refuses the file");
            return;
        }
        // The records run to the end, or to a line of a section; a second [QSORecords;N] line
        // is told, and the records go on after it.
        recordsEnd_ = lines_.size();
        for (std::size_t i = recordsAt_ + 1; i < lines_.size(); ++i) {
            const std::string_view text = lines_[i].text;
            if (!text.starts_with('[')) continue;
            if (startsNoCase(text, "[QSORecords")) {
                error(i + 1, "a second [QSORecords;N] line (the first is line " +
                                 std::to_string(recordsAt_ + 1) + "): the robot refuses the file");
                continue;
            }
            recordsEnd_ = i;
            const bool endLine = startsNoCase(text, "[END;") && text.ends_with(']');
            if (!endLine) {
                error(i + 1, shown(text) +
                                 " after the records, where only an [END;...] line may "
                                 "stand: the robot refuses the file");
            } else if (i + 1 < lines_.size()) {
                error(i + 2, "a line after the [END;...] line: the robot refuses the file");
            }
            break;
        }
        for (std::size_t i = recordsAt_ + 1; i < recordsEnd_; ++i) {
            if (!startsNoCase(lines_[i].text, "[QSORecords")) ++check_.records;
        }
        calls_.reserve(check_.records);
        const std::string_view section = lines_[recordsAt_].text;
        const std::string_view count = section.starts_with("[QSORecords;") && section.ends_with(']')
                                           ? section.substr(12, section.size() - 13)
                                           : std::string_view();
        const std::optional<std::uint64_t> declared = wholeNumber(count);
        if (!declared) {
            error(recordsAt_ + 1, shown(section) +
                                      " is not [QSORecords;N] with N the number of records: "
                                      "the robot refuses the file");
        } else if (*declared != check_.records) {
            error(recordsAt_ + 1, "[QSORecords;" + std::string(count) + "] with " +
                                      counted(check_.records, "record", "records") +
                                      " after it: the robot refuses the file");
        }
    }

    // ---- The records

    void checkRecords() {
        for (std::size_t i = recordsAt_; i < recordsEnd_; ++i) {
            if (hasControlByte(i, "the robot cannot read the record") || i == recordsAt_) continue;
            if (startsNoCase(lines_[i].text, "[QSORecords")) continue;
            checkRecord(i + 1, lines_[i].text);
        }
    }

    void checkRecord(std::size_t line, std::string_view text) {
        const std::size_t fields =
            static_cast<std::size_t>(std::count(text.begin(), text.end(), ';')) + 1;
        if (fields != kRecordFields) {
            error(line, "the record has " + counted(fields, "field", "fields") + " (" +
                            counted(fields - 1, "\";\"", "\";\"") +
                            "), not 15: the robot refuses the file");
            return;
        }
        std::array<std::string_view, kRecordFields> field;
        for (std::size_t i = 0; i < kRecordFields; ++i) {
            const std::size_t end = std::min(text.find(';'), text.size());
            field[i] = text.substr(0, end);
            text.remove_prefix(std::min(end + 1, text.size()));
        }
        const std::string refused = ": the robot refuses the file";
        const std::string dropped = ": the robot drops the record";
        const std::optional<int> date = recordDate(field[0]);
        if (!date) {
            error(line, "the date " + shown(field[0]) + " is not a real day YYMMDD" + refused);
        }
        if (date && contestDays_ && *date >= contestDays_->first && *date <= contestDays_->second) {
            qsoOnContestDay_ = true;
        }
        if (!isTime(field[1])) {
            error(line, "the time " + shown(field[1]) + " is not HHMM from 0000 to 2359" + refused);
        }
        const std::string_view call = field[2];
        if (!isCall(call)) {
            error(line, "the call " + shown(call) + " is not letters, digits and \"/\"" + dropped);
        }
        if (field[3].size() != 1 || !isDigit(field[3][0])) {
            error(line, "the mode code " + shown(field[3]) + " is not one of 0 to 9" + dropped);
        }
        for (std::size_t i : {4u, 6u}) {
            if (isReport(field[i])) continue;
            error(line, std::string(i == 4 ? "the sent report " : "the received report ") +
                            shown(field[i]) + " is not digits with at most one letter at the end" +
                            dropped);
        }
        if (!isDigits(field[5])) {
            error(line, "the sent serial " + shown(field[5]) + " is not digits" + dropped);
        }
        if (!field[7].empty() && !isDigits(field[7])) {
            error(line, "the received serial " + shown(field[7]) + " is not digits" + dropped);
        }
        if (!field[8].empty() && !isDigits(field[8])) {
            error(line, "the received exchange " + shown(field[8]) + " is not digits" + dropped);
        }
        const std::string_view locator = field[9];
        const bool locatorTaken = locator.empty() || isFullLocator(locator);
        if (!locatorTaken) {
            error(line,
                  "the received locator " + shown(locator) + " is not a full locator" + dropped);
        }
        static constexpr std::array<std::string_view, 4> kLastFields{"new exchange", "new locator",
                                                                     "new country", "dupe"};
        for (std::size_t i = 11; i < kRecordFields; ++i) {
            if (isLettersAndDigits(field[i])) continue;
            error(line, "the " + std::string(kLastFields[i - 11]) + " field " + shown(field[i]) +
                            " holds more than letters and digits" + dropped);
        }
        const std::string_view dupe = field[14];
        const bool isDupe = dupe == "D";
        if (!isDupe && !dupe.empty() && isLettersAndDigits(dupe)) {
            error(line, "the dupe field " + shown(dupe) +
                            " is neither empty nor D: the robot does not take it for a dupe mark");
        }
        const std::optional<std::uint64_t> points = wholeNumber(field[10]);
        if (points) claimedPoints_ = std::min(kLargestNumber, claimedPoints_ + *points);
        if (isDupe) return;
        if (points && *points > 0) ++scoredRecords_;
        if (locatorTaken) checkPoints(line, locator, field[10], points);
        if (isCall(call)) checkRepeat(line, call);
        if (!odxFound_) findOdx(call, locator, points);
    }

    void checkPoints(std::size_t line, std::string_view locator, std::string_view text,
                     std::optional<std::uint64_t> points) {
        if (!points_) return;
        const std::int64_t expected = locator.empty() ? 0 : points_->pointsFor(locator);
        if (points && std::abs(static_cast<std::int64_t>(*points) - expected) <= 1) return;
        const std::string from = locator.empty()
                                     ? std::string("a QSO without a locator scores 0")
                                     : "the distance from " + points_->ownLocator() + " to " +
                                           upper(locator) + " gives " + std::to_string(expected);
        warning(line, "the record claims " + shown(text) + " points, " + from +
                          ": robots score every QSO again themselves");
    }

    void checkRepeat(std::size_t line, std::string_view call) {
        const auto [first, isNew] = calls_.try_emplace(upper(call), line);
        if (isNew) return;
        warning(line, std::string(call) + " again (first on line " + std::to_string(first->second) +
                          ") without the dupe mark D: the robot scores the repeat by the "
                          "contest's rules, often 0");
    }

    void findOdx(std::string_view call, std::string_view locator,
                 std::optional<std::uint64_t> points) {
        if (odx_.size() != 3) return;
        odxFound_ = equalNoCase(odx_[0], call) && equalNoCase(odx_[1], locator) && points &&
                    wholeNumber(odx_[2]) == points;
    }

    // ---- What the header claims about the records

    void checkClaims() {
        if (contestDays_ && !qsoOnContestDay_) {
            error(lineOf(kTDate), keyText(kTDate) + std::string(value(kTDate)) +
                                      " holds no day of a QSO: the robot refuses the upload");
        }
        const std::string_view qsos = splitAt(value(kCQSOs), ';').front();
        if (isDigits(qsos) && wholeNumber(qsos) != scoredRecords_) {
            warning(lineOf(kCQSOs),
                    keyText(kCQSOs) + " claims " + std::string(qsos) + " QSOs, the records hold " +
                        std::to_string(scoredRecords_) +
                        " that are no dupes and have points: the robot counts them itself");
        }
        const std::string_view points = value(kCQSOP);
        if (isDigits(points) && wholeNumber(points) != claimedPoints_) {
            warning(lineOf(kCQSOP), keyText(kCQSOP) + " claims " + std::string(points) +
                                        " points, the records' points add up to " +
                                        std::to_string(claimedPoints_) +
                                        ": the robot adds them itself");
        }
        const std::string_view odx = value(kCODXC);
        if (!odx.empty() && odx != ";;" && !odxFound_) {
            warning(lineOf(kCODXC),
                    keyText(kCODXC) + shown(odx) +
                        " names no record with that call, locator and points: the robot finds "
                        "the ODX itself");
        }
    }

    std::string_view fileName_;
    std::string_view bytes_;
    std::vector<Line> lines_;
    // Indexes into lines_: the first header line, the [Remarks] line and the [QSORecords;N]
    // line (both lines_.size() when missing), and the end of the records.
    std::size_t headerBegin_ = 0;
    std::size_t remarksAt_ = 0;
    std::size_t recordsAt_ = 0;
    std::size_t recordsEnd_ = 0;

    std::array<std::optional<KeyLine>, kEdiKeyCount> keys_;
    std::optional<std::pair<int, int>> contestDays_;  // TDate as YYYYMMDD numbers
    std::optional<PointsReference> points_;           // when PWWLo is a full locator

    bool qsoOnContestDay_ = false;
    std::uint64_t scoredRecords_ = 0;  // no dupe, and points above 0
    std::uint64_t claimedPoints_ = 0;
    std::vector<std::string_view> odx_;  // the parts of CODXC: call, locator, points
    bool odxFound_ = false;
    std::unordered_map<std::string, std::size_t> calls_;  // upper-cased, to its first line

    EdiCheck check_;
};

}  // namespace

std::size_t EdiCheck::errors() const {
    return static_cast<std::size_t>(
        std::count_if(findings.begin(), findings.end(),
                      [](const EdiFinding& f) { return f.kind == FindingKind::Error; }));
}

std::size_t EdiCheck::warnings() const {
    return findings.size() - errors();
}

EdiCheck checkEdiFile(std::string_view fileName, std::string_view bytes) {
    return Checker(fileName, bytes).run();
}

std::string findingLine(std::string_view fileName, const EdiFinding& finding) {
    std::string line(fileName);
    if (finding.line > 0) line += ":" + std::to_string(finding.line);
    line += finding.kind == FindingKind::Error ? ": error: " : ": warning: ";
    return line + finding.text;
}

std::string checkSummary(std::string_view fileName, const EdiCheck& check) {
    return std::string(fileName) + ": " + counted(check.records, "QSO", "QSOs") + ", " +
           counted(check.errors(), "error", "errors") + ", " +
           counted(check.warnings(), "warning", "warnings");
}

}  // namespace vhfedi
