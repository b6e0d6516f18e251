// The EDI file name and the header table.
#include "edi/edi_header.h"

#include "titlepage/catalogue.h"

namespace vhfedi {
namespace {

// {key, first field, number of fields, defaults of the empty values}. RHBBS carries the home
// BBS, and the e-mail address as its second value, alone without a home BBS.
constexpr std::array<EdiHeaderRow, kEdiHeaderRows> kRows{{
    {kTName, 1, 1, {}},
    {kTDate, 2, 2, {}},
    {kPCall, 4, 1, {}},
    {kPWWLo, 5, 1, {}},
    {kPExch, 6, 1, {}},
    {kPAdr1, 7, 1, {}},
    {kPAdr2, 8, 1, {}},
    {kPSect, 9, 1, {}},
    {kPBand, 10, 1, {}},
    {kPClub, 11, 1, {}},
    {kRName, 12, 1, {}},
    {kRCall, 13, 1, {}},
    {kRAdr1, 14, 1, {}},
    {kRAdr2, 15, 1, {}},
    {kRPoCo, 16, 1, {}},
    {kRCity, 17, 1, {}},
    {kRCoun, 18, 1, {}},
    {kRPhon, 19, 1, {}},
    {kRHBBS, 20, 2, {}},
    {kMOpe1, 22, 1, {}},
    {kMOpe2, 23, 1, {}},
    {kSTXEq, 24, 1, {}},
    {kSPowe, 25, 1, {}},
    {kSRXEq, 26, 1, {}},
    {kSAnte, 27, 1, {}},
    {kSAntH, 28, 2, {}},
    {kCQSOs, 30, 2, {"", "1"}},
    {kCQSOP, 32, 1, {}},
    {kCWWLs, 33, 3, {"", "0", "1"}},
    {kCWWLB, 36, 1, {"0"}},
    {kCExcs, 37, 3, {"0", "0", "1"}},
    {kCExcB, 40, 1, {"0"}},
    {kCDXCs, 41, 3, {"", "0", "1"}},
    {kCDXCB, 44, 1, {"0"}},
    {kCToSc, 45, 1, {}},
    {kCODXC, 46, 3, {}},
}};

// The rows must read the values one after another, each exactly once, because the working file
// is read item by item in field order.
constexpr bool rowsReadEveryFieldInOrder() {
    int next = 1;
    for (const auto& row : kRows) {
        if (row.firstField != next || row.fieldCount < 1 || row.fieldCount > 3) return false;
        if (row.keyNumber != &row - kRows.data() + 1) return false;
        next += row.fieldCount;
    }
    return next == kTitleValueCount + 1;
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

std::string ediFile(std::string_view callsign, std::string_view logName,
                    std::string_view bandSuffix) {
    std::string name = ediFileName(callsign);
    if (name.empty() || name.front() == '.') name = logName;
    return name.append(bandSuffix).append(".edi");
}

std::span<const EdiHeaderRow> ediHeaderRows() {
    return kRows;
}

std::string ediHeaderLine(const EdiHeaderRow& row, std::span<const std::string> values) {
    std::string line(ediKey(row.keyNumber).text);
    // Robots take RHBBS as the e-mail address: without a home BBS the address stands alone.
    if (row.keyNumber == kRHBBS && values.size() == 2 && values[0].empty()) {
        return line.append(values[1]);
    }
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
