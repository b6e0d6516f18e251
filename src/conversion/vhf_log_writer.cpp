// Pieces of the European VHF log, character by character.
#include "conversion/vhf_log_writer.h"

#include <cstring>
#include <limits>

#include "textfiles/line_builder.h"
#include "textfiles/printer.h"

namespace vhfedi {
namespace {

constexpr std::string_view kStarRule =
    "****************************************************************************";
static_assert(kStarRule.size() == 76);
constexpr std::string_view kColumnTitles =
    "DATE    LOC    CALL          SENT          RECEIVED         POINTS   REM";
static_assert(kColumnTitles.size() == 72);
constexpr std::string_view kBlankLine =
    "                                                                       ";
static_assert(kBlankLine.size() == 71);
// The usual length of a QSO line, and some over.
constexpr std::size_t kQsoLineRoom = 96;

// A QSO line whose fields all have their usual widths: the fields stand at fixed columns.
constexpr std::size_t kFixedQsoLineLength = 73;
constexpr char kFixedQsoLinePattern[] =
    "         .                                                               ";
static_assert(sizeof kFixedQsoLinePattern == kFixedQsoLineLength + 1);
constexpr std::size_t kLocatorWidth = 6;
constexpr std::size_t kRemarkWidth = 6;

bool fieldsHaveTheirWidths(const QsoRecord& r, const QsoScore& score, bool firstOfPage,
                           std::string_view ownLocator) {
    return r.date.size() == 6 && r.hour.size() == 2 && r.minute.size() == 2 &&
           r.call.size() == 11 && r.sentField.size() == 7 && r.receivedField.size() == 7 &&
           r.locator.size() == kLocatorWidth && score.remark.size() == kRemarkWidth &&
           (!firstOfPage || ownLocator.size() == kLocatorWidth);
}

// Whether `previous` holds the Width characters of `field`, which is known to be that wide:
// one comparison of constant width.
template <std::size_t Width, std::size_t N>
bool holdsSame(const FixedText<N>& previous, const FixedText<N>& field) {
    static_assert(Width <= N);
    return previous.size() == Width && std::memcmp(previous.data(), field.data(), Width) == 0;
}

}  // namespace

void VhfLogWriter::writeStarRule() {
    out_.printLine(kStarRule);
}

void VhfLogWriter::writePageHeader(std::string_view logTitle, std::string_view band) {
    ++pageNumber_;
    previousDate_.clear();
    previousHour_.clear();
    out_.print("LOG: ").print(logTitle).print("    BAND: ").print(band).print("MHz");
    out_.tab(66).print("PAGE NR: ").number(static_cast<double>(pageNumber_ + 1)).endLine();
    writeStarRule();
    out_.printLine(kColumnTitles);
}

void VhfLogWriter::writeQsoLine(const QsoRecord& record, const QsoScore& score, bool firstOfPage,
                                std::string_view ownLocator) {
    // The bulk of the file: the line is built where it goes, in the file's buffer, and printed
    // as one item.
    PrintedLine printed(out_, line_, kQsoLineRoom);
    if (fieldsHaveTheirWidths(record, score, firstOfPage, ownLocator)) {
        // Nearly every line: one room check and copies of constant widths.
        FixedColumns<kFixedQsoLineLength> line = printed.builder().columns<kFixedQsoLineLength>();
        line.fill(kFixedQsoLinePattern);
        if (!holdsSame<6>(previousDate_, record.date)) line.put<1, 6>(record.date);
        if (!holdsSame<2>(previousHour_, record.hour)) line.put<8, 2>(record.hour);
        line.put<11, 2>(record.minute);
        line.put<15, 11>(record.call);
        line.put<27, 7>(record.sentField);
        if (firstOfPage) line.put<35, kLocatorWidth>(ownLocator);
        line.put<44, 7>(record.receivedField);
        line.put<52, kLocatorWidth>(record.locator);
        static_assert(fitsDigits(std::numeric_limits<decltype(score.points)>::min(), 7));
        line.digits<58, 7>(score.points);
        line.put<68, kRemarkWidth>(score.remark);
        printed.print();
        out_.printLine(kBlankLine);
        return;
    }
    LineBuilder& line = printed.builder();
    if (equalFew(record.date, previousDate_)) {
        line.blanks(7);
    } else {
        line.text(record.date).blanks(1);
    }
    if (equalFew(record.hour, previousHour_)) {
        line.blanks(2);
    } else {
        line.text(record.hour);
    }
    line.text(".").text(record.minute).blanks(2);
    line.text(record.call).blanks(1);
    line.text(record.sentField).blanks(1);
    if (firstOfPage) {
        line.text(ownLocator).blanks(3);
    } else {
        line.blanks(9);
    }
    line.text(record.receivedField).blanks(1).text(record.locator);
    line.digits(score.points, 7);
    line.blanks(3).text(score.remark);
    printed.print();
    out_.printLine(kBlankLine);
}

void VhfLogWriter::rememberPrevious(const QsoRecord& record) {
    previousDate_ = record.date;
    previousHour_ = record.hour;
}

void VhfLogWriter::writePageFooter(std::int64_t pagePoints, std::int64_t totalPoints) {
    writeStarRule();
    out_.tab(44).print("sum of points: ").digits(static_cast<double>(pagePoints), 6);
    out_.print(" / ").number(static_cast<double>(totalPoints)).endLine();
}

void VhfLogWriter::writeFormFeed() {
    out_.print("\f").endLine();
}

void VhfLogWriter::writeStatistics(std::int64_t qsoCount, std::int64_t validCount,
                                   std::int64_t totalPoints, std::int16_t average,
                                   std::string_view odxCall, std::string_view odxLocator,
                                   std::int64_t odxPoints) {
    writeStarRule();
    out_.print("POCET QSO CELKEM: ").number(static_cast<double>(qsoCount)).endLine();
    out_.print("POCET PLATNYCH QSO: ").number(static_cast<double>(validCount)).endLine();
    out_.print("CELKEM: ").number(static_cast<double>(totalPoints)).print(" BODU").endLine();
    out_.print("PRUMER: ").number(average).print(" km/QSO").endLine();
    out_.print("ODX  ").print(odxCall).print("  ").print(odxLocator).print("  ");
    out_.number(static_cast<double>(odxPoints)).print(" km").endLine();
}

}  // namespace vhfedi
