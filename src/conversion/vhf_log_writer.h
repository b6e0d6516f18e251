// The printable European VHF log <name>.log: numbered pages of up to 30 QSOs with a header and
// a footer, form feed lines between pages, and the statistics block at the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "conversion/qso_record.h"
#include "conversion/scoring.h"

namespace vhfedi {

class Printer;

class VhfLogWriter {
public:
    explicit VhfLogWriter(Printer& out) : out_(out) {}

    // Starts a page: the next page number (the first page is numbered 2), and the first QSO
    // line shows its date and hour in full.
    void writePageHeader(std::string_view logTitle, std::string_view band);
    // The QSO line and the line of blanks after it; the own locator only on a page's first line,
    // the date and the hour only where they change. A field out of its width (a record not cut
    // as the reader cuts it, an own locator shorter than six) is error 6, and nothing of the
    // line is printed.
    void writeQsoLine(const QsoRecord& record, const QsoScore& score, bool firstOfPage,
                      std::string_view ownLocator);
    void rememberPrevious(const QsoRecord& record);
    void writeStarRule();
    void writePageFooter(std::int64_t pagePoints, std::int64_t totalPoints);
    void writeFormFeed();
    void writeStatistics(std::int64_t qsoCount, std::int64_t validCount, std::int64_t totalPoints,
                         std::int16_t average, std::string_view odxCall,
                         std::string_view odxLocator, std::int64_t odxPoints);

private:
    Printer& out_;
    std::int64_t pageNumber_ = 0;
    // Those of the line before on this page; empty at its start.
    decltype(QsoRecord::date) previousDate_;
    decltype(QsoRecord::hour) previousHour_;
    std::string lineText_;  // the QSO line being written, reused from line to line
};

}  // namespace vhfedi
