// Pieces of the European VHF log, character by character.
#include "conversion/vhf_log_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <utility>

#include "textfiles/printer.h"
#include "textfiles/runtime_error.h"
#include "textfiles/text.h"

namespace vhfedi {
namespace {

constexpr std::string_view kStarRule =
    "****************************************************************************";
static_assert(kStarRule.size() == 76);
constexpr std::string_view kColumnTitles =
    "DATE    LOC    CALL          SENT          RECEIVED         POINTS   REM";
static_assert(kColumnTitles.size() == 72);

// The fields of a QSO line, in the order they stand.
enum class QsoLineField {
    Date,
    Hour,
    Minute,
    Call,
    SentField,
    OwnLocator,
    ReceivedField,
    Locator,
    Points,
    Remark,
};

// How a field's text fills its width. A text that does not is a run-time error: a line with a
// field out of its columns would put every later field under the wrong heading.
enum class Fill {
    Exactly,  // the text is exactly as wide
    AtMost,   // a shorter text pulls the rest of the line left (a short QSO locator)
    AtLeast,  // a longer text pushes the rest right (an own locator typed longer)
    Digits,   // a whole number, right-aligned, blanks before it
};

// When a field stands as blanks of its width instead of its text.
enum class Blanked {
    Never,
    WhenRepeated,      // it equals the one of the line before on this page
    AfterFirstOfPage,  // on every line of a page but the first
};

struct QsoLineColumn {
    QsoLineField field;
    std::size_t width;
    Fill fill;
    Blanked blanked;
    std::string_view after;  // the characters between it and the next field
};

// The QSO line: the one place its fields, their widths and their rules are written down.
constexpr std::array<QsoLineColumn, 10> kQsoLineLayout{{
    {QsoLineField::Date, 6, Fill::Exactly, Blanked::WhenRepeated, " "},
    {QsoLineField::Hour, 2, Fill::Exactly, Blanked::WhenRepeated, "."},
    {QsoLineField::Minute, 2, Fill::Exactly, Blanked::Never, "  "},
    {QsoLineField::Call, 11, Fill::Exactly, Blanked::Never, " "},
    {QsoLineField::SentField, 7, Fill::Exactly, Blanked::Never, " "},
    {QsoLineField::OwnLocator, 6, Fill::AtLeast, Blanked::AfterFirstOfPage, "   "},
    {QsoLineField::ReceivedField, 7, Fill::Exactly, Blanked::Never, " "},
    {QsoLineField::Locator, 6, Fill::AtMost, Blanked::Never, ""},
    {QsoLineField::Points, 7, Fill::Digits, Blanked::Never, "   "},
    {QsoLineField::Remark, 6, Fill::Exactly, Blanked::Never, ""},
}};

constexpr std::size_t indexOf(QsoLineField field) {
    return static_cast<std::size_t>(field);
}

constexpr bool layoutInFieldOrder() {
    for (std::size_t i = 0; i < kQsoLineLayout.size(); ++i) {
        if (indexOf(kQsoLineLayout[i].field) != i) return false;
    }
    return true;
}
static_assert(layoutInFieldOrder());

// Where the fields start (from 1) when each is as wide as its width: the columns under the
// log's headings.
constexpr bool usualColumnsAre(const std::array<std::size_t, kQsoLineLayout.size()>& columns) {
    std::size_t column = 1;
    for (std::size_t i = 0; i < kQsoLineLayout.size(); ++i) {
        if (columns[i] != column) return false;
        column += kQsoLineLayout[i].width + kQsoLineLayout[i].after.size();
    }
    return true;
}
static_assert(usualColumnsAre({1, 8, 11, 15, 27, 35, 44, 52, 58, 68}));

// What one QSO line shows: the texts of its fields in the order of kQsoLineLayout, those of the
// line before for the fields blanked when repeated, and whether it is the first of its page.
struct QsoLineValues {
    std::array<std::string_view, kQsoLineLayout.size()> texts;
    std::array<std::string_view, kQsoLineLayout.size()> previous;
    bool firstOfPage;
};

// The fields are handled one by one at compile time, so that the widths are constants where
// each field is written: walking the table at run time made a run of 10^6 lines without the
// dupe sheet take 14 % longer (whole process, one core).

// A text that does not fit its field's width is an error.
template <std::size_t I>
void checkFits(std::string_view text) {
    constexpr QsoLineColumn column = kQsoLineLayout[I];
    bool fits = false;
    if constexpr (column.fill == Fill::Exactly) {
        fits = text.size() == column.width;
    } else if constexpr (column.fill == Fill::AtLeast) {
        fits = text.size() >= column.width;
    } else {
        fits = text.size() <= column.width;
    }
    if (!fits) throw RuntimeError(kOverflow);
}

// Whether field I shows its text (not blanks); after checkFits.
template <std::size_t I>
bool fieldShown(const QsoLineValues& line) {
    constexpr QsoLineColumn column = kQsoLineLayout[I];
    if constexpr (column.blanked == Blanked::WhenRepeated) {
        // Compared in the field's width, which the text has.
        static_assert(column.fill == Fill::Exactly);
        const std::string_view previous = line.previous[I];
        return previous.size() != column.width ||
               std::memcmp(previous.data(), line.texts[I].data(), column.width) != 0;
    } else if constexpr (column.blanked == Blanked::AfterFirstOfPage) {
        return line.firstOfPage;
    } else {
        return true;
    }
}

// The characters field I and its separator take.
template <std::size_t I>
std::size_t fieldLength(std::string_view text, bool shown) {
    constexpr QsoLineColumn column = kQsoLineLayout[I];
    constexpr bool ownWidth = column.fill == Fill::AtMost || column.fill == Fill::AtLeast;
    return (shown && ownWidth ? text.size() : column.width) + column.after.size();
}

// Field I and its separator from `out` on; returns where the next field goes. A text as wide
// as its field, which nearly every one is, goes in one copy of the field's constant width.
template <std::size_t I>
char* writeField(char* out, std::string_view text, bool shown) {
    constexpr QsoLineColumn column = kQsoLineLayout[I];
    if (!shown) {
        std::memset(out, ' ', column.width);
        out += column.width;
    } else if constexpr (column.fill == Fill::Digits) {
        // The digits after as many blanks as the width; the width taken back from their end.
        char padded[2 * column.width];
        std::memset(padded, ' ', column.width);
        std::memcpy(padded + column.width, text.data(), text.size());
        std::memcpy(out, padded + text.size(), column.width);
        out += column.width;
    } else if (column.fill == Fill::Exactly || text.size() == column.width) {
        std::memcpy(out, text.data(), column.width);
        out += column.width;
    } else if (!text.empty()) {
        std::memcpy(out, text.data(), text.size());
        out += text.size();
    }
    std::memcpy(out, column.after.data(), column.after.size());
    return out + column.after.size();
}

// The line printed on `out`. Measured whole before any of it is written, so that a field that
// does not fit leaves no part of its line behind.
template <std::size_t... I>
void printQsoLine(const QsoLineValues& line, Printer& out, std::string& text,
                  std::index_sequence<I...>) {
    (checkFits<I>(line.texts[I]), ...);
    const std::array<bool, sizeof...(I)> shown{fieldShown<I>(line)...};
    text.resize((fieldLength<I>(line.texts[I], shown[I]) + ...));
    char* next = text.data();
    ((next = writeField<I>(next, line.texts[I], shown[I])), ...);
    out.printLine(text);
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
    char points[8];
    const auto [pointsEnd, error] =
        std::to_chars(std::begin(points), std::end(points), score.points);
    static_cast<void>(error);  // sixteen bits never need more than six characters
    // The texts in the order of QsoLineField.
    QsoLineValues line{
        {record.date, record.hour, record.minute, record.call, record.sentField, ownLocator,
         record.receivedField, record.locator,
         std::string_view(points, static_cast<std::size_t>(pointsEnd - points)), score.remark},
        {},
        firstOfPage};
    line.previous[indexOf(QsoLineField::Date)] = previousDate_;
    line.previous[indexOf(QsoLineField::Hour)] = previousHour_;
    printQsoLine(line, out_, lineText_, std::make_index_sequence<kQsoLineLayout.size()>());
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
