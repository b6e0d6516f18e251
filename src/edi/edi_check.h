// The check of an EDI (REG1TEST) contest file before it is sent: what the contest robots will
// refuse, drop or misread in it, found from the file's name and bytes alone, so that a file from
// any logger can be checked and a table of damaged files tests every rule without a disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vhfedi {

enum class FindingKind { Error, Warning };

// One thing the robot will not take as it stands. An error loses the file or a record, or makes
// the robot read a value otherwise than meant; anything else worth knowing is a warning.
struct EdiFinding {
    std::size_t line = 0;  // counted from 1; 0 for a finding about the whole file
    FindingKind kind = FindingKind::Error;
    std::string text;  // what is wrong, and what the robot does with it
};

// The findings of one kind past those shown.
struct CutKind {
    std::size_t notShown = 0;
    std::size_t lastShownLine = 0;  // 0 when the last one shown is of the whole file
};

struct EdiCheck {
    // The findings shown, at most 10 of one kind (the same text but for the file's values): the
    // whole file's first, then by line.
    std::vector<EdiFinding> findings;
    // The kinds that had more, in the order of their first findings.
    std::vector<CutKind> cutKinds;
    // The lines after [QSORecords;N], as the robot counts them.
    std::size_t records = 0;
    // Every finding, shown or not.
    std::size_t errors = 0;
    std::size_t warnings = 0;
};

// A file larger than this is not read: the upload forms take at most 512 000 bytes, and the
// check holds the whole file.
inline constexpr std::uint64_t kLargestCheckedFile = 64 * 1024 * 1024;

// `fileName` as the operator gave it; only its last part matters, for the upload forms.
EdiCheck checkEdiFile(std::string_view fileName, std::string_view bytes);

// The one finding of a file over kLargestCheckedFile, which is not read.
EdiCheck tooLargeToCheck(std::uint64_t size);

// "OK1ABC.edi:12: error: ..." or, for the whole file, "OK1ABC.edi: warning: ...". A file name
// shows bytes 0 to 31 and 127 as \xNN, which a terminal would act on, and every other byte as
// it is.
std::string findingLine(std::string_view fileName, const EdiFinding& finding);

// "OK1ABC.edi: 62 QSOs, 0 errors, 1 warning".
std::string checkSummary(std::string_view fileName, const EdiCheck& check);

// What --check prints for one file, each line ending with LF: the findings shown, then a note
// for each kind cut, then the summary, which counts every finding. Given line by line, so that
// the lines of a file of many findings are not held together as well.
void reportLines(std::string_view fileName, const EdiCheck& check,
                 const std::function<void(const std::string&)>& each);
std::string checkReport(std::string_view fileName, const EdiCheck& check);

}  // namespace vhfedi
