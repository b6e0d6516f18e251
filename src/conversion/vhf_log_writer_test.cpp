// Pieces of the European VHF log that the whole-run fixtures do not reach.
#include "conversion/vhf_log_writer.h"

#include <gtest/gtest.h>

#include "textfiles/printer.h"
#include "textfiles/runtime_error.h"

namespace vhfedi {
namespace {

// Collects the printed text, with CR LF line ends as in a file.
class TextPrinter : public Printer {
public:
    Printer& print(std::string_view text) override {
        text_.append(text);
        column_ += static_cast<int>(text.size());
        return *this;
    }
    Printer& endLine() override {
        text_ += "\r\n";
        column_ = 1;
        return *this;
    }
    int column() const override { return column_; }
    const std::string& text() const { return text_; }

protected:
    void blanks(int count) override { print(std::string(static_cast<std::size_t>(count), ' ')); }

private:
    std::string text_;
    int column_ = 1;
};

const std::string kStars(76, '*');
const std::string kTitles =
    "DATE    LOC    CALL          SENT          RECEIVED         POINTS   REM";

// A QSO of 12 June 1999 at 14:23 with OK1KHL at `locator`, its fields as the reader gives them.
QsoRecord qsoWithOk1khl(std::string_view locator) {
    QsoRecord r;
    r.date = "120699";
    r.hour = "14";
    r.minute = "23";
    r.call = "OK1KHL     ";
    r.sentField = "599 001";
    r.receivedField = "599 002";
    r.locator = locator;
    return r;
}

TEST(VhfLogWriter, PageHeadersCountFromTwoAndWrapAfterALongTitle) {
    TextPrinter out;
    VhfLogWriter writer(out);
    const std::string title42(42, 'T');
    writer.writePageHeader(title42, "  144");
    writer.writePageHeader(title42 + "X", "432  ");
    const std::string first = "LOG: " + title42 + "    BAND:   144MHz" + "PAGE NR:  2 ";
    const std::string second =
        "LOG: " + title42 + "X    BAND: 432  MHz\r\n" + std::string(65, ' ') + "PAGE NR:  3 ";
    EXPECT_EQ(out.text(), first + "\r\n" + kStars + "\r\n" + kTitles + "\r\n" + second + "\r\n" +
                              kStars + "\r\n" + kTitles + "\r\n");
}

TEST(VhfLogWriter, LongerOwnLocatorPushesTheFirstLineRight) {
    TextPrinter out;
    VhfLogWriter writer(out);
    QsoRecord r = qsoWithOk1khl("JO6");
    QsoScore score;
    score.remark = "      ";
    writer.writePageHeader("T", "  144");
    writer.writeQsoLine(r, score, true, "JO70AA12");
    const std::string text = out.text();
    const std::string line = text.substr(text.find("120699"));
    EXPECT_EQ(line, "120699 14.23  OK1KHL      599 001 JO70AA12   599 002 JO6      0         \r\n" +
                        std::string(71, ' ') + "\r\n");
}

// Lines of a page whose fields have their usual widths: the own locator on the first only, the
// date and the hour each where it changes (a new date alone leaves the hour blank), any points
// right-aligned in seven columns.
TEST(VhfLogWriter, QsoLinesOfAPage) {
    TextPrinter out;
    VhfLogWriter writer(out);
    QsoRecord r;
    r.date = "311299";
    r.hour = "23";
    r.minute = "59";
    r.call = "OK1KHL/P   ";
    r.sentField = "5991001";
    r.receivedField = "59  002";
    r.locator = "JN79AB";
    QsoScore score;
    score.remark = "      ";
    score.points = 1234;
    writer.writePageHeader("T", "  144");
    const std::size_t header = out.text().size();
    const auto next = [&](const char* date, const char* hour, std::int16_t points,
                          std::string_view remark, bool first) {
        r.date = date;
        r.hour = hour;
        score.points = points;
        score.remark = remark;
        writer.writeQsoLine(r, score, first, "JO70AA");
        writer.rememberPrevious(r);
    };
    next("311299", "23", 1234, "      ", true);
    next("311299", "23", -32768, "*DUPE*", false);
    next("311299", "00", 0, "      ", false);
    next("010100", "00", 32767, "      ", false);
    const std::string blank = std::string(71, ' ') + "\r\n";
    EXPECT_EQ(out.text().substr(header),
              "311299 23.59  OK1KHL/P    5991001 JO70AA   59  002 JN79AB   1234         \r\n" +
                  blank +
                  "         .59  OK1KHL/P    5991001          59  002 JN79AB -32768   *DUPE*\r\n" +
                  blank +
                  "       00.59  OK1KHL/P    5991001          59  002 JN79AB      0         \r\n" +
                  blank +
                  "010100   .59  OK1KHL/P    5991001          59  002 JN79AB  32767         \r\n" +
                  blank);
}

// The reader always fills the fields to their widths; a record that does not is refused whole,
// no part of its line printed, rather than written with the later fields out of their columns.
TEST(VhfLogWriter, AFieldOutOfItsWidthIsAnErrorAndPrintsNothing) {
    struct Case {
        const char* name;
        void (*spoil)(QsoRecord&, QsoScore&);
        const char* ownLocator;
    } cases[] = {
        {"short date", [](QsoRecord& r, QsoScore&) { r.date = "1206"; }, "JO70AA"},
        {"short hour", [](QsoRecord& r, QsoScore&) { r.hour = "1"; }, "JO70AA"},
        {"empty minute", [](QsoRecord& r, QsoScore&) { r.minute = ""; }, "JO70AA"},
        {"call not padded", [](QsoRecord& r, QsoScore&) { r.call = "OK1KHL"; }, "JO70AA"},
        {"short sent field", [](QsoRecord& r, QsoScore&) { r.sentField = "599 01"; }, "JO70AA"},
        {"short received field", [](QsoRecord& r, QsoScore&) { r.receivedField = "599"; },
         "JO70AA"},
        {"long remark", [](QsoRecord&, QsoScore& s) { s.remark = "*DUPE* "; }, "JO70AA"},
        {"short remark", [](QsoRecord&, QsoScore& s) { s.remark = "DUPE"; }, "JO70AA"},
        {"short own locator", [](QsoRecord&, QsoScore&) {}, "JO70A"},
    };
    for (const Case& c : cases) {
        TextPrinter out;
        VhfLogWriter writer(out);
        QsoRecord r = qsoWithOk1khl("JO60AA");
        QsoScore score;
        score.remark = "      ";
        writer.writePageHeader("T", "  144");
        writer.writeQsoLine(r, score, true, "JO70AA");  // the record as the reader gives it
        const std::string before = out.text();
        c.spoil(r, score);
        try {
            writer.writeQsoLine(r, score, false, c.ownLocator);
            ADD_FAILURE() << c.name << " printed";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.code(), kOverflow) << c.name;
        }
        EXPECT_EQ(out.text(), before) << c.name;
    }
}

// The page sum and the running total: a value wider than its field prints whole.
TEST(VhfLogWriter, PageFooters) {
    struct Case {
        std::int64_t pageSum;
        std::int64_t total;
        const char* sumLine;
    } cases[] = {
        {143, 16'777'217, "sum of points:    143 /  16777217 "},
        {1'234'567, 1'234'567, "sum of points: 1234567 /  1234567 "},
    };
    for (const Case& c : cases) {
        TextPrinter out;
        VhfLogWriter writer(out);
        writer.writePageFooter(c.pageSum, c.total);
        EXPECT_EQ(out.text(), kStars + "\r\n" + std::string(43, ' ') + c.sumLine + "\r\n")
            << c.pageSum;
    }
}

TEST(VhfLogWriter, FormFeedAndStatistics) {
    TextPrinter out;
    VhfLogWriter writer(out);
    writer.writeFormFeed();
    writer.writeStatistics(10'000'001, 0, 16'777'217, 0, "", "", 0);
    EXPECT_EQ(out.text(), "\f\r\n" + kStars +
                              "\r\n"
                              "POCET QSO CELKEM:  10000001 \r\n"
                              "POCET PLATNYCH QSO:  0 \r\n"
                              "CELKEM:  16777217  BODU\r\n"
                              "PRUMER:  0  km/QSO\r\n"
                              "ODX       0  km\r\n");
}

}  // namespace
}  // namespace vhfedi
