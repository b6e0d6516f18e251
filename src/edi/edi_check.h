// The check of an EDI (REG1TEST) contest file before it is sent: what the contest robots will
// refuse, drop or misread in it, found from the file's name and bytes alone, so that a file from
// any logger can be checked and a table of damaged files tests every rule without a disk.
#pragma once

#include <cstddef>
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

struct EdiCheck {
    // The whole file's findings first, then by line.
    std::vector<EdiFinding> findings;
    // The lines after [QSORecords;N], as the robot counts them.
    std::size_t records = 0;

    std::size_t errors() const;
    std::size_t warnings() const;
};

// `fileName` as the operator gave it; only its last part matters, for the upload forms.
EdiCheck checkEdiFile(std::string_view fileName, std::string_view bytes);

// "OK1ABC.edi:12: error: ..." or, for the whole file, "OK1ABC.edi: warning: ...".
std::string findingLine(std::string_view fileName, const EdiFinding& finding);

// "OK1ABC.edi: 62 QSOs, 0 errors, 1 warning".
std::string checkSummary(std::string_view fileName, const EdiCheck& check);

// What --check prints for one file, each line ending with LF: the findings, at most 10 of one
// kind (the same text but for the file's values), then a note for each kind cut, then the
// summary, which counts every finding.
std::string checkReport(std::string_view fileName, const EdiCheck& check);

}  // namespace vhfedi
