// An EDI file read as the contest robots read it: its lines and sections, the rules of the file
// as a whole, and the header's claims against the records. The header and the records have
// their own parts.
#include "edi/edi_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "edi/check_findings.h"
#include "edi/edi_qso_record.h"
#include "edi/header_check.h"
#include "edi/record_check.h"
#include "textfiles/text.h"
#include "titlepage/catalogue.h"

namespace vhfedi {
namespace {

using checking::counted;
using checking::cut;
using checking::equalNoCase;
using checking::HeaderFacts;
using checking::HeaderKeys;
using checking::keyText;
using checking::RecordCheck;
using checking::RecordTotals;
using checking::shown;
using checking::shownName;
using checking::startsNoCase;
using checking::wholeNumber;

// The robot's upload form takes files of at most 500 KB.
constexpr std::size_t kUploadLimit = 512000;

// Cr and None can stand only on the last line, since a line without an LF runs to the end of the
// bytes. A CR further inside stays in the text and is reported as a control byte.
enum class LineEnd { CrLf, Lf, Cr, None };

// The text is a view into the file's bytes, so a line must not outlive them.
struct Line {
    std::string_view text;  // without its line end
    LineEnd end = LineEnd::CrLf;
};

// Where a line begins: its first byte, and its index, 0 for the first line.
struct LinePlace {
    std::size_t offset = 0;
    std::size_t index = 0;
};

// The lines of a file one after the other from one of them on. Lines end at `cut`: at LF, as the
// robots cut them, the CR before it belonging to the line end, or at CR in a file that holds no
// LF. Nothing is kept of a line once the next is read: a file of millions of short lines is held
// once, as its bytes.
class LineReader {
public:
    LineReader(std::string_view bytes, char cut, LinePlace from)
        : bytes_(bytes), cut_(cut), place_(from) {}

    // False after the last line.
    bool next(Line& line) {
        if (place_.offset >= bytes_.size()) return false;
        const std::size_t found = bytes_.find(cut_, place_.offset);
        const std::size_t stop = found == std::string_view::npos ? bytes_.size() : found;
        LineEnd end = LineEnd::None;
        if (found != std::string_view::npos) end = cut_ == '\r' ? LineEnd::Cr : LineEnd::Lf;
        line = {bytes_.substr(place_.offset, stop - place_.offset), end};
        if (cut_ == '\n' && line.text.ends_with('\r')) {
            line.text.remove_suffix(1);
            line.end = line.end == LineEnd::Lf ? LineEnd::CrLf : LineEnd::Cr;
        }
        place_ = {stop + 1, place_.index + 1};
        return true;
    }
    // Where the line that next() gives begins.
    LinePlace place() const { return place_; }

private:
    std::string_view bytes_;
    char cut_;
    LinePlace place_;
};

// The first line of a section that does not end with CR LF.
struct OtherLineEnd {
    std::size_t line = 0;  // counted from 1; 0 when every line of the section ends with CR LF
    LineEnd end = LineEnd::CrLf;
};

class Checker {
public:
    Checker(std::string_view fileName, std::string_view bytes)
        : fileName_(fileName),
          bytes_(bytes),
          cut_(bytes.find('\n') == std::string_view::npos ? '\r' : '\n') {}

    EdiCheck run() && {
        readLines();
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
        std::move(findings_).into(check_);
        return std::move(check_);
    }

private:
    // Each line from `from` on, up to the line of index `end`, as each(index, text).
    template <typename Each>
    void forEachLine(LinePlace from, std::size_t end, Each each) const {
        LineReader lines(bytes_, cut_, from);
        Line line;
        for (std::size_t i = from.index; i < end && lines.next(line); ++i) each(i, line.text);
    }

    // The file read once through: its sections, its first line and its line ends.
    void readLines() {
        enum Section { Header, Remarks, Records };
        bool remarksFound = false;
        bool recordsFound = false;
        LineReader lines(bytes_, cut_, {});
        Line line;
        for (LinePlace place = lines.place(); lines.next(line); place = lines.place()) {
            const std::size_t i = place.index;
            if (i == 0) {
                firstLine_ = line.text;
                headerBegin_ = line.text.starts_with('[') ? 1 : 0;
            }
            // The header runs from the opening line to [Remarks] or [QSORecords;N], whichever
            // comes first; the remarks to [QSORecords;N]; the records to the end.
            if (!recordsFound && i >= headerBegin_) {
                if (startsNoCase(line.text, "[QSORecords")) {
                    recordsAt_ = place;
                    recordsFound = true;
                } else if (!remarksFound && equalNoCase(line.text, "[Remarks]")) {
                    remarksAt_ = place.index;
                    remarksFound = true;
                }
            }
            if (line.end != LineEnd::None) ++endedLines_;
            if (line.end == LineEnd::CrLf) {
                anyCrLf_ = true;
                continue;
            }
            // [Remarks] is a section line, read as the header's lines are.
            const Section section = recordsFound                     ? Records
                                    : remarksFound && i > remarksAt_ ? Remarks
                                                                     : Header;
            if (otherEnds_[section].line == 0) otherEnds_[section] = {i + 1, line.end};
        }
        lineCount_ = lines.place().index;
        if (!recordsFound) recordsAt_ = {bytes_.size(), lineCount_};
        if (!remarksFound) remarksAt_ = recordsAt_.index;
    }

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

    // Why the file is no EDI file at all; empty when it is one.
    std::string_view notAnEdiFile() const {
        if (bytes_.empty()) return "it is empty";
        if (firstLine_ != "[REG1TEST;1]" && recordsAt_.index == lineCount_) {
            return "it neither begins with [REG1TEST;1] nor holds a [QSORecords;N] line";
        }
        return {};
    }

    void checkLineEnds() {
        if (endedLines_ > 0 && !anyCrLf_) {
            // One fault of the whole file, however many lines it holds.
            findings_.error(1,
                            "all " + counted(endedLines_, "line ends", "lines end") +
                                (cut_ == '\r' ? " with CR alone" : " with LF alone") +
                                ", not CR LF",
                            RobotAction::MisreadsEveryLine);
            return;
        }
        // One finding per section, at its first line that does not end with CR LF.
        const std::string misread(robotActionText(RobotAction::MisreadsLines));
        const std::pair<FindingKind, std::string> told[] = {
            {FindingKind::Error, misread},
            {FindingKind::Warning,
             "a remark typed with Ctrl+Enter holds one; the robot may join the lines"},
            {FindingKind::Error, misread},
        };
        for (std::size_t section = 0; section < otherEnds_.size(); ++section) {
            const auto [line, lineEnd] = otherEnds_[section];
            if (line == 0) continue;
            const std::string_view what = lineEnd == LineEnd::Lf   ? "ends with LF alone"
                                          : lineEnd == LineEnd::Cr ? "ends with CR alone"
                                                                   : "has no line end";
            findings_.add(line, told[section].first,
                          "the line " + std::string(what) + ", not CR LF: " + told[section].second);
        }
    }

    // A control byte breaks a header value or a record as the robot reads it; the remarks are
    // free text and are not looked into.
    bool hasControlByte(std::size_t line, std::string_view text, std::string_view consequence) {
        // DEL is not told here: the value's own rule judges it.
        const auto at = std::find_if(text.begin(), text.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return isControlByte(byte) && byte != 127;
        });
        if (at == text.end()) return false;
        findings_.error(line, "a control byte (code " +
                                  std::to_string(static_cast<unsigned char>(*at)) + ") at column " +
                                  std::to_string(at - text.begin() + 1) + ": " +
                                  std::string(consequence));
        return true;
    }

    void checkOpeningLine() {
        if (firstLine_ != "[REG1TEST;1]") {
            findings_.error(1, "the first line is " + shown(firstLine_) + ", not [REG1TEST;1]",
                            RobotAction::RefusesFile);
        }
    }

    // ---- The header, the remarks and the records

    void readHeader() {
        forEachLine({}, remarksAt_, [this](std::size_t i, std::string_view text) {
            // The value is read all the same: its own rules still hold.
            hasControlByte(i + 1, text, "the robot takes it into the value");
            if (i >= headerBegin_) keys_.read(i + 1, text, findings_);
        });
    }

    void checkSections() {
        if (remarksAt_ == recordsAt_.index) {
            findings_.warning(0,
                              "no [Remarks] line: REG1TEST puts the remarks before the records, "
                              "and a robot may not take the file without them");
        }
        if (recordsAt_.index == lineCount_) {
            findings_.error(0,
                            "no [QSORecords;N] line: the robot finds no QSOs and refuses the file");
            return;
        }
        constexpr RobotAction refused = RobotAction::RefusesFile;
        // The records run to the end, or to a line of a section; a second [QSORecords;N] line
        // is told, and the records go on after it.
        LineReader lines(bytes_, cut_, recordsAt_);
        Line line;
        lines.next(line);
        const std::string_view section = line.text;
        recordsEnd_ = lineCount_;
        for (std::size_t i = recordsAt_.index + 1; lines.next(line); ++i) {
            const std::string_view text = line.text;
            if (!text.starts_with('[')) {
                ++check_.records;
                continue;
            }
            if (startsNoCase(text, "[QSORecords")) {
                findings_.error(i + 1,
                                "a second [QSORecords;N] line (the first is line " +
                                    std::to_string(recordsAt_.index + 1) + ")",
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
            } else if (i + 1 < lineCount_) {
                findings_.error(i + 2, "a line after the [END;...] line", refused);
            }
            break;
        }
        const std::string_view count = section.starts_with("[QSORecords;") && section.ends_with(']')
                                           ? section.substr(12, section.size() - 13)
                                           : std::string_view();
        const std::optional<std::uint64_t> declared = wholeNumber(count);
        if (!declared) {
            findings_.error(recordsAt_.index + 1,
                            shown(section) + " is not [QSORecords;N] with N the number of records",
                            refused);
        } else if (*declared != check_.records) {
            findings_.error(recordsAt_.index + 1,
                            "[QSORecords;" + cut(count) + "] with " +
                                counted(check_.records, "record", "records") + " after it",
                            refused);
        }
    }

    RecordTotals checkRecords(HeaderFacts& header) {
        // A record holds 14 ";" and a line end, 15 bytes at the least: a file of many short lines
        // is given no room for calls it cannot hold.
        const std::size_t recordBytes = bytes_.size() - recordsAt_.offset;
        RecordCheck records(header, findings_,
                            std::min(check_.records, recordBytes / kRecordFieldCount));
        forEachLine(recordsAt_, recordsEnd_, [&](std::size_t i, std::string_view text) {
            if (hasControlByte(i + 1, text, "the robot cannot read the record")) return;
            if (i == recordsAt_.index || startsNoCase(text, "[QSORecords")) return;
            records.check(i + 1, text);
        });
        return records.totals();
    }

    // ---- What the header claims about the records

    void checkClaims(const HeaderFacts& header, const RecordTotals& totals) {
        if (header.contestDays && !totals.qsoOnContestDay) {
            findings_.error(keys_.lineOf(kTDate),
                            keyText(kTDate) + cut(keys_.value(kTDate)) + " holds no day of a QSO",
                            RobotAction::RefusesUpload);
        }
        const std::string_view claimed = keys_.value(kCQSOs);
        const std::string_view qsos = claimed.substr(0, claimed.find(';'));
        if (isDigits(qsos) && wholeNumber(qsos) != totals.validRecords) {
            findings_.warning(keys_.lineOf(kCQSOs),
                              keyText(kCQSOs) + " claims " + cut(qsos) +
                                  " QSOs, the records hold " + std::to_string(totals.validRecords) +
                                  " that are no dupes and have a full locator: the robot counts "
                                  "them itself");
        }
        const std::string_view points = keys_.value(kCQSOP);
        if (isDigits(points) && wholeNumber(points) != totals.claimedPoints) {
            findings_.warning(keys_.lineOf(kCQSOP), keyText(kCQSOP) + " claims " + cut(points) +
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
    char cut_;  // the byte that ends a line
    std::size_t lineCount_ = 0;
    std::size_t endedLines_ = 0;  // the lines that have a line end
    bool anyCrLf_ = false;
    std::string_view firstLine_;
    std::size_t headerBegin_ = 0;  // the index of the first header line
    // The index of the [Remarks] line and where the [QSORecords;N] line begins: the end of the
    // file, index lineCount_, for a file without [QSORecords;N], and for a file without
    // [Remarks] before the records the [Remarks] line where the records begin.
    std::size_t remarksAt_ = 0;
    LinePlace recordsAt_;
    std::size_t recordsEnd_ = 0;  // the index after the last record
    // The header's, the remarks' and the records'.
    std::array<OtherLineEnd, 3> otherEnds_{};

    HeaderKeys keys_;
    checking::Findings findings_;
    EdiCheck check_;
};

std::string lineOfFinding(const std::string& name, const EdiFinding& finding) {
    std::string line = name;
    if (finding.line > 0) line += ":" + std::to_string(finding.line);
    line += finding.kind == FindingKind::Error ? ": error: " : ": warning: ";
    return line + finding.text;
}

std::string summaryOf(const std::string& name, const EdiCheck& check) {
    return name + ": " + counted(check.records, "QSO", "QSOs") + ", " +
           counted(check.errors, "error", "errors") + ", " +
           counted(check.warnings, "warning", "warnings");
}

}  // namespace

EdiCheck checkEdiFile(std::string_view fileName, std::string_view bytes) {
    // The checker lives for this statement alone, and run moves the result out of it.
    return Checker(fileName, bytes).run();
}

EdiCheck tooLargeToCheck(std::uint64_t size) {
    static_assert(kUploadLimit == 512000, "the finding writes the limit out");
    checking::Findings findings;
    findings.error(0, "too large to check: " + std::to_string(size) +
                          " bytes; the robots take at most 512 000");
    EdiCheck check;
    std::move(findings).into(check);
    return check;
}

std::string findingLine(std::string_view fileName, const EdiFinding& finding) {
    return lineOfFinding(shownName(fileName), finding);
}

std::string checkSummary(std::string_view fileName, const EdiCheck& check) {
    return summaryOf(shownName(fileName), check);
}

void reportLines(std::string_view fileName, const EdiCheck& check,
                 const std::function<void(const std::string&)>& each) {
    const std::string name = shownName(fileName);
    for (const EdiFinding& finding : check.findings) each(lineOfFinding(name, finding) + "\n");
    for (const CutKind& kind : check.cutKinds) {
        each(name + ": note: " + std::to_string(kind.notShown) + " more like " +
             (kind.lastShownLine > 0 ? "line " + std::to_string(kind.lastShownLine) + "'s"
                                     : std::string("the last one shown")) +
             ", not shown\n");
    }
    each(summaryOf(name, check) + "\n");
}

std::string checkReport(std::string_view fileName, const EdiCheck& check) {
    std::string report;
    reportLines(fileName, check, [&report](const std::string& line) { report += line; });
    return report;
}

}  // namespace vhfedi
