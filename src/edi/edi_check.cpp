// An EDI file read as the contest robots read it: its lines and sections, the rules of the file
// as a whole, and the header's claims against the records. The header and the records have
// their own parts.
#include "edi/edi_check.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "edi/check_findings.h"
#include "edi/header_check.h"
#include "edi/record_check.h"
#include "textfiles/text.h"
#include "titlepage/catalogue.h"

namespace vhfedi {
namespace {

using checking::counted;
using checking::equalNoCase;
using checking::HeaderFacts;
using checking::HeaderKeys;
using checking::keyText;
using checking::RecordCheck;
using checking::RecordTotals;
using checking::shown;
using checking::splitAt;
using checking::startsNoCase;
using checking::wholeNumber;

// The robot's upload form takes files of at most 500 KB.
constexpr std::size_t kUploadLimit = 512000;

enum class LineEnd { CrLf, Lf, Cr, None };

struct Line {
    std::string_view text;  // without its line end
    LineEnd end = LineEnd::CrLf;
};

// Lines end at LF, as the robots cut them, the CR before it belonging to the line end; a file
// that holds no LF is cut at CR.
std::vector<Line> splitLines(std::string_view bytes) {
    const char cut = bytes.find('\n') == std::string_view::npos ? '\r' : '\n';
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t found = bytes.find(cut, at);
        const std::size_t stop = found == std::string_view::npos ? bytes.size() : found;
        Line line{bytes.substr(at, stop - at), found == std::string_view::npos ? LineEnd::None
                                               : cut == '\r'                   ? LineEnd::Cr
                                                                               : LineEnd::Lf};
        if (cut == '\n' && line.text.ends_with('\r')) {
            line.text.remove_suffix(1);
            line.end = line.end == LineEnd::Lf ? LineEnd::CrLf : LineEnd::Cr;
        }
        lines.push_back(line);
        at = stop + 1;
    }
    return lines;
}

class Checker {
public:
    Checker(std::string_view fileName, std::string_view bytes)
        : fileName_(fileName), bytes_(bytes), lines_(splitLines(bytes)) {}

    EdiCheck run() && {
        findSections();
        if (const std::string_view notEdi = notAnEdiFile(); !notEdi.empty()) {
            // Something else given by mistake: nothing in it is looked for.
            findings_.error(0, "not an EDI file: " + std::string(notEdi));
        } else {
            checkUploadLimits();
            checkLineEnds();
            checkOpeningLine();
            readHeader();
            HeaderFacts header = checkHeaderValues(keys_, findings_);
            checkSections();
            const RecordTotals totals = checkRecords(header);
            checkClaims(header, totals);
        }
        check_.findings = std::move(findings_).byLine();
        return std::move(check_);
    }

private:
    // ---- The file

    // What the upload form refuses: a file over its size, a name without its endings.
    void checkUploadLimits() {
        if (bytes_.size() > kUploadLimit) {
            findings_.error(0, "the file has " + std::to_string(bytes_.size()) +
                                   " bytes: the upload form refuses a file over 500 KB (" +
                                   std::to_string(kUploadLimit) + " bytes)");
        }
        const std::size_t slash = fileName_.rfind('/');
        const std::string_view name =
            slash == std::string_view::npos ? fileName_ : fileName_.substr(slash + 1);
        const std::string_view extension = name.size() >= 4 ? name.substr(name.size() - 4) : "";
        if (!equalNoCase(extension, ".edi") && !equalNoCase(extension, ".txt")) {
            findings_.error(0, "the name does not end in .edi or .txt: the upload form refuses it");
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

    // Why the file is no EDI file at all; empty when it is one.
    std::string_view notAnEdiFile() const {
        if (bytes_.empty()) return "it is empty";
        if (lines_[0].text != "[REG1TEST;1]" && recordsAt_ == lines_.size()) {
            return "it neither begins with [REG1TEST;1] nor holds a [QSORecords;N] line";
        }
        return {};
    }

    void checkLineEnds() {
        const auto ended = static_cast<std::size_t>(std::count_if(
            lines_.begin(), lines_.end(), [](const Line& l) { return l.end != LineEnd::None; }));
        const bool crLf = std::any_of(lines_.begin(), lines_.end(),
                                      [](const Line& l) { return l.end == LineEnd::CrLf; });
        if (ended > 0 && !crLf) {
            // One fault of the whole file, however many lines it holds.
            const bool cutAtCr = bytes_.find('\n') == std::string_view::npos;
            findings_.error(1,
                            "all " + counted(ended, "line ends", "lines end") +
                                (cutAtCr ? " with CR alone" : " with LF alone") + ", not CR LF",
                            RobotAction::MisreadsEveryLine);
            return;
        }
        const std::string misread(robotActionText(RobotAction::MisreadsLines));
        // [Remarks] is a section line, read as the header's lines are.
        const std::size_t remarksBegin = remarksAt_ < recordsAt_ ? remarksAt_ + 1 : recordsAt_;
        checkLineEnds(0, remarksBegin, FindingKind::Error, misread);
        checkLineEnds(remarksBegin, recordsAt_, FindingKind::Warning,
                      "a remark typed with Ctrl+Enter holds one; the robot may join the lines");
        checkLineEnds(recordsAt_, lines_.size(), FindingKind::Error, misread);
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
            findings_.add(
                i + 1, kind,
                "the line " + std::string(what) + ", not CR LF: " + std::string(consequence));
            return;
        }
    }

    // A control byte breaks a header value or a record as the robot reads it; the remarks are
    // free text and are not looked into.
    bool hasControlByte(std::size_t index, std::string_view consequence) {
        const std::string_view text = lines_[index].text;
        // DEL is not told here: the value's own rule judges it.
        const auto at = std::find_if(text.begin(), text.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return isControlByte(byte) && byte != 127;
        });
        if (at == text.end()) return false;
        findings_.error(index + 1, "a control byte (code " +
                                       std::to_string(static_cast<unsigned char>(*at)) +
                                       ") at column " + std::to_string(at - text.begin() + 1) +
                                       ": " + std::string(consequence));
        return true;
    }

    void checkOpeningLine() {
        if (lines_[0].text != "[REG1TEST;1]") {
            findings_.error(1, "the first line is " + shown(lines_[0].text) + ", not [REG1TEST;1]",
                            RobotAction::RefusesFile);
        }
    }

    // ---- The header, the remarks and the records

    void readHeader() {
        for (std::size_t i = 0; i < remarksAt_; ++i) {
            // The value is read all the same: its own rules still hold.
            hasControlByte(i, "the robot takes it into the value");
            if (i >= headerBegin_) keys_.read(i + 1, lines_[i].text, findings_);
        }
    }

    void checkSections() {
        if (remarksAt_ == recordsAt_) {
            findings_.warning(0,
                              "no [Remarks] line: REG1TEST puts the remarks before the records, "
                              "and a robot may not take the file without them");
        }
        if (recordsAt_ == lines_.size()) {
            findings_.error(0,
                            "no [QSORecords;N] line: the robot finds no QSOs and refuses the file");
            return;
        }
        constexpr RobotAction refused = RobotAction::RefusesFile;
        // The records run to the end, or to a line of a section; a second [QSORecords;N] line
        // is told, and the records go on after it.
        recordsEnd_ = lines_.size();
        for (std::size_t i = recordsAt_ + 1; i < lines_.size(); ++i) {
            const std::string_view text = lines_[i].text;
            if (!text.starts_with('[')) continue;
            if (startsNoCase(text, "[QSORecords")) {
                findings_.error(i + 1,
                                "a second [QSORecords;N] line (the first is line " +
                                    std::to_string(recordsAt_ + 1) + ")",
                                refused);
                continue;
            }
            recordsEnd_ = i;
            const bool endLine = startsNoCase(text, "[END;") && text.ends_with(']');
            if (!endLine) {
                findings_.error(
                    i + 1,
                    shown(text) + " after the records, where only an [END;...] line may stand",
                    refused);
            } else if (i + 1 < lines_.size()) {
                findings_.error(i + 2, "a line after the [END;...] line", refused);
            }
            break;
        }
        for (std::size_t i = recordsAt_ + 1; i < recordsEnd_; ++i) {
            if (!startsNoCase(lines_[i].text, "[QSORecords")) ++check_.records;
        }
        const std::string_view section = lines_[recordsAt_].text;
        const std::string_view count = section.starts_with("[QSORecords;") && section.ends_with(']')
                                           ? section.substr(12, section.size() - 13)
                                           : std::string_view();
        const std::optional<std::uint64_t> declared = wholeNumber(count);
        if (!declared) {
            findings_.error(recordsAt_ + 1,
                            shown(section) + " is not [QSORecords;N] with N the number of records",
                            refused);
        } else if (*declared != check_.records) {
            findings_.error(recordsAt_ + 1,
                            "[QSORecords;" + std::string(count) + "] with " +
                                counted(check_.records, "record", "records") + " after it",
                            refused);
        }
    }

    RecordTotals checkRecords(HeaderFacts& header) {
        RecordCheck records(header, findings_, check_.records);
        for (std::size_t i = recordsAt_; i < recordsEnd_; ++i) {
            if (hasControlByte(i, "the robot cannot read the record") || i == recordsAt_) continue;
            if (startsNoCase(lines_[i].text, "[QSORecords")) continue;
            records.check(i + 1, lines_[i].text);
        }
        return records.totals();
    }

    // ---- What the header claims about the records

    void checkClaims(const HeaderFacts& header, const RecordTotals& totals) {
        if (header.contestDays && !totals.qsoOnContestDay) {
            findings_.error(
                keys_.lineOf(kTDate),
                keyText(kTDate) + std::string(keys_.value(kTDate)) + " holds no day of a QSO",
                RobotAction::RefusesUpload);
        }
        const std::string_view qsos = splitAt(keys_.value(kCQSOs), ';').front();
        if (isDigits(qsos) && wholeNumber(qsos) != totals.validRecords) {
            findings_.warning(keys_.lineOf(kCQSOs),
                              keyText(kCQSOs) + " claims " + std::string(qsos) +
                                  " QSOs, the records hold " + std::to_string(totals.validRecords) +
                                  " that are no dupes and have a full locator: the robot counts "
                                  "them itself");
        }
        const std::string_view points = keys_.value(kCQSOP);
        if (isDigits(points) && wholeNumber(points) != totals.claimedPoints) {
            findings_.warning(keys_.lineOf(kCQSOP), keyText(kCQSOP) + " claims " +
                                                        std::string(points) +
                                                        " points, the records' points add up to " +
                                                        std::to_string(totals.claimedPoints) +
                                                        ": the robot adds them itself");
        }
        const std::string_view odx = keys_.value(kCODXC);
        if (!odx.empty() && odx != ";;" && !totals.odxFound) {
            findings_.warning(keys_.lineOf(kCODXC),
                              keyText(kCODXC) + shown(odx) +
                                  " names no record with that call, locator and points: the "
                                  "robot finds the ODX itself");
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

    HeaderKeys keys_;
    checking::Findings findings_;
    EdiCheck check_;
};

bool isWordByte(char c) {
    return isDigit(c) || (upperByte(c) >= 'A' && upperByte(c) <= 'Z') || c == '/';
}

// A finding with the file's values taken out of its text: quoted values, and each word of
// letters, digits and "/" that holds a digit (numbers, calls, locators, line and column
// numbers). Findings of one kind are one fault met again.
std::string kindOf(const EdiFinding& finding) {
    std::string kind = finding.kind == FindingKind::Error ? "E:" : "W:";
    const std::string_view text = finding.text;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '"') {
            const std::size_t close = text.find('"', at + 1);
            kind += "\"\"";
            at = close == std::string_view::npos ? text.size() : close + 1;
        } else if (isWordByte(text[at])) {
            std::size_t end = at;
            while (end < text.size() && isWordByte(text[end])) ++end;
            const std::string_view word = text.substr(at, end - at);
            if (std::any_of(word.begin(), word.end(), isDigit)) {
                kind += '#';
            } else {
                kind += word;
            }
            at = end;
        } else {
            kind += text[at++];
        }
    }
    return kind;
}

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

std::string checkReport(std::string_view fileName, const EdiCheck& check) {
    constexpr std::size_t kShownOfAKind = 10;
    struct Kind {
        std::size_t count = 0;
        std::size_t lastShownLine = 0;
    };
    std::unordered_map<std::string, std::size_t> indexOfKind;
    std::vector<Kind> kinds;  // in the order of their first findings
    std::string report;
    for (const EdiFinding& finding : check.findings) {
        const auto [at, isNew] = indexOfKind.try_emplace(kindOf(finding), kinds.size());
        if (isNew) kinds.emplace_back();
        Kind& kind = kinds[at->second];
        if (++kind.count > kShownOfAKind) continue;
        report += findingLine(fileName, finding) + "\n";
        kind.lastShownLine = finding.line;
    }
    for (const Kind& kind : kinds) {
        if (kind.count <= kShownOfAKind) continue;
        report += std::string(fileName) + ": note: " + std::to_string(kind.count - kShownOfAKind) +
                  " more like " +
                  (kind.lastShownLine > 0 ? "line " + std::to_string(kind.lastShownLine) + "'s"
                                          : std::string("the last one shown")) +
                  ", not shown\n";
    }
    return report + checkSummary(fileName, check) + "\n";
}

}  // namespace vhfedi
