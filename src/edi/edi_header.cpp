// The EDI file name and the header table.
#include "edi/edi_header.h"

namespace vhfedi {
namespace {

constexpr std::array<EdiHeaderRow, kEdiHeaderRows> kRows{{
    {"TName=", 1, 1, {}},     {"TDate=", 2, 2, {}},
    {"PCall=", 4, 1, {}},     {"PWWLo=", 5, 1, {}},
    {"PExch=", 6, 1, {}},     {"PAdr1=", 7, 1, {}},
    {"PAdr2=", 8, 1, {}},     {"Psect=", 9, 1, {}},
    {"PBand=", 10, 1, {}},    {"PClub=", 11, 1, {}},
    {"RName=", 12, 1, {}},    {"RCall=", 13, 1, {}},
    {"RAdr1=", 14, 1, {}},    {"RAdr2=", 15, 1, {}},
    {"RPoCo=", 16, 1, {}},    {"RCity=", 17, 1, {}},
    {"RCoun=", 18, 1, {}},    {"RPhon=", 19, 1, {}},
    {"RHBBS=", 20, 2, {}},  // home BBS; the e-mail address rides as the second value
    {"MOpe1=", 22, 1, {}},    {"MOpe2=", 23, 1, {}},
    {"STXEq=", 24, 1, {}},    {"SPOWe=", 25, 1, {}},
    {"SRXEq=", 26, 1, {}},    {"SAnte=", 27, 1, {}},
    {"SAntH=", 28, 2, {}},    {"CQSOs=", 30, 2, {"", "1"}},
    {"CQSOP=", 32, 1, {}},    {"CWWLs=", 33, 3, {"", "0", "1"}},
    {"CWWLB=", 36, 1, {"0"}}, {"CExcs=", 37, 3, {"0", "0", "1"}},
    {"CExcB=", 40, 1, {"0"}}, {"CDXCs=", 41, 3, {"", "0", "1"}},
    {"CDXCB=", 44, 1, {"0"}}, {"CToSc=", 45, 1, {}},
    {"CODXC=", 46, 3, {}},
}};

// The rows must read the values one after another, each exactly once, because the working file
// is read item by item in field order.
constexpr bool rowsReadEveryFieldInOrder() {
    int next = 1;
    for (const auto& row : kRows) {
        if (row.firstField != next || row.fieldCount < 1 || row.fieldCount > 3) return false;
        if (row.key.size() != 6 || row.key.back() != '=') return false;
        next += row.fieldCount;
    }
    return next == kTitlePageValues + 1;
}
static_assert(rowsReadEveryFieldInOrder());

}  // namespace

std::string ediFileName(std::string_view callsign) {
    std::string name;
    for (std::size_t i = 0; i < callsign.size(); ++i) {
        const char c = callsign[i];
        if (c != '/') {
            name.push_back(c);
        } else if (name.size() < 3 && i + 1 < callsign.size()) {
            name.clear();
        } else {
            break;
        }
    }
    return name;
}

std::span<const EdiHeaderRow> ediHeaderRows() {
    return kRows;
}

std::string ediHeaderLine(const EdiHeaderRow& row, std::span<const std::string> values) {
    std::string line(row.key);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) line.push_back(';');
        if (values[i].empty() && i < row.defaults.size()) {
            line.append(row.defaults[i]);
        } else {
            line.append(values[i]);
        }
    }
    return line;
}

}  // namespace vhfedi
