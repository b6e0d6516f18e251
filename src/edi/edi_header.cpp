// The EDI file name and the header table.
#include "edi/edi_header.h"

#include "titlepage/catalogue.h"

namespace vhfedi {
namespace {

constexpr int kHomeBbsKey = 19;  // "RHBBS=": home BBS (field 20), e-mail (field 21)

// {key number, first field, number of fields, defaults of the empty values}
constexpr std::array<EdiHeaderRow, kEdiHeaderRows> kRows{{
    {1, 1, 1, {}},      {2, 2, 2, {}},
    {3, 4, 1, {}},      {4, 5, 1, {}},
    {5, 6, 1, {}},      {6, 7, 1, {}},
    {7, 8, 1, {}},      {8, 9, 1, {}},
    {9, 10, 1, {}},     {10, 11, 1, {}},
    {11, 12, 1, {}},    {12, 13, 1, {}},
    {13, 14, 1, {}},    {14, 15, 1, {}},
    {15, 16, 1, {}},    {16, 17, 1, {}},
    {17, 18, 1, {}},    {18, 19, 1, {}},
    {19, 20, 2, {}},  // home BBS; the e-mail address rides as the second value, alone without one
    {20, 22, 1, {}},    {21, 23, 1, {}},
    {22, 24, 1, {}},    {23, 25, 1, {}},
    {24, 26, 1, {}},    {25, 27, 1, {}},
    {26, 28, 2, {}},    {27, 30, 2, {"", "1"}},
    {28, 32, 1, {}},    {29, 33, 3, {"", "0", "1"}},
    {30, 36, 1, {"0"}}, {31, 37, 3, {"0", "0", "1"}},
    {32, 40, 1, {"0"}}, {33, 41, 3, {"", "0", "1"}},
    {34, 44, 1, {"0"}}, {35, 45, 1, {}},
    {36, 46, 3, {}},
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

std::string ediFile(std::string_view callsign) {
    return ediFileName(callsign) + ".edi";
}

std::span<const EdiHeaderRow> ediHeaderRows() {
    return kRows;
}

std::string ediHeaderLine(const EdiHeaderRow& row, std::span<const std::string> values) {
    std::string line(ediKey(row.keyNumber).text);
    // Robots take RHBBS as the e-mail address: without a home BBS the address stands alone.
    if (row.keyNumber == kHomeBbsKey && values.size() == 2 && values[0].empty()) {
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
