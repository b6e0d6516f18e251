// The exchange line: its 69 columns, and what the EDI writer takes back from them.
#include "conversion/exchange_line.h"

#include <gtest/gtest.h>

namespace vhfedi {
namespace {

// The line as text, for comparisons.
std::string formatted(const ExchangeRecord& record) {
    // The view points into a temporary ExchangeLine that is gone after this statement, so the
    // characters are copied into a string here.
    return std::string(formatExchangeLine(record).view());
}

// The views in the record refer to string literals, which last for the whole program, so the
// record can be returned and altered freely.
ExchangeRecord sampleRecord() {
    ExchangeRecord r;
    r.date = "120699";
    r.hour = "14";
    r.minute = "23";
    r.call = "OK1KHL/P   ";
    r.sentField = "599 007";
    r.ownLocator = "JO70AA";
    // A two-character report keeps its third column as a blank, followed by the blank before the
    // serial, so 234 starts at column 46.
    r.receivedField = "57  234";
    r.locator = "JO60AA";
    r.remark = "      ";
    r.points = 143;
    return r;
}

TEST(FormatExchangeLine, ColumnsOfEveryField) {
    const std::string line = formatted(sampleRecord());
    // A wrong length has to stop the test here, because substr throws when a start lies past the
    // end of the line.
    ASSERT_EQ(line.size(), kExchangeLineLength);
    struct Column {
        std::size_t first, last;
        const char* text;
    } columns[] = {
        {1, 6, "120699"},        {7, 7, " "},   {8, 11, "1423"},    {12, 12, " "},
        {13, 23, "OK1KHL/P   "}, {24, 24, " "}, {25, 27, "599"},    {28, 28, " "},
        {29, 31, "007"},         {32, 32, " "}, {33, 38, "JO70AA"}, {39, 41, "   "},
        {42, 44, "57 "},         {45, 45, " "}, {46, 48, "234"},    {49, 50, "  "},
        {51, 56, "JO60AA"},      {57, 57, " "}, {58, 63, "      "}, {64, 64, " "},
        {65, 69, "  143"},
    };
    for (const Column& c : columns) {
        // Columns count from 1 with both ends included, so 13 to 23 becomes substr(12, 11). The
        // table runs from 1 to 69 without a gap, which checks the separating blanks too.
        EXPECT_EQ(line.substr(c.first - 1, c.last - c.first + 1), c.text) << c.first;
    }
}

TEST(FormatExchangeLine, KeepsItsColumnsWhateverTheValues) {
    struct Case {
        const char* name;
        const char* ownLocator;
        const char* locator;
        const char* remark;
        int points;
        const char* tail;  // columns 33 to 69
    } cases[] = {
        {"zero points", "JO70AA", "JO60AA", "      ", 0, "JO70AA   57  234  JO60AA            0"},
        {"dupe", "JO70AA", "JO60AA", "*DUPE*", 0, "JO70AA   57  234  JO60AA *DUPE*     0"},
        {"long own locator cut to six", "JO70AA12", "JO60AA", "      ", 1,
         "JO70AA   57  234  JO60AA            1"},
        {"short locator padded", "JO70AA", "JO6", "      ", 0,
         "JO70AA   57  234  JO6               0"},
        {"five digits", "JO70AA", "QF56OD", "      ", 16113,
         "JO70AA   57  234  QF56OD        16113"},
        {"negative", "JO70AA", "JO60AA", "      ", -5, "JO70AA   57  234  JO60AA           -5"},
    };
    for (const Case& c : cases) {
        ExchangeRecord r = sampleRecord();
        r.ownLocator = c.ownLocator;
        r.locator = c.locator;
        r.remark = c.remark;
        r.points = static_cast<std::int16_t>(c.points);
        const std::string line = formatted(r);
        EXPECT_EQ(line.size(), kExchangeLineLength) << c.name;
        // Index 32 is column 33, where the own locator starts; a locator of the wrong width would
        // shift everything after it.
        EXPECT_EQ(line.substr(32), c.tail) << c.name;
    }
}

// Points wider than their five columns print whole, the columns before them as they were.
TEST(FormatExchangeLine, WidePointsPrintWhole) {
    ExchangeRecord r = sampleRecord();
    r.points = -32768;
    std::string line = formatted(r);
    // Index 63 is the blank in column 64. The six characters of the points then fill columns 65 to
    // 70, one past the usual length.
    EXPECT_EQ(line.substr(63), " -32768");
    r.points = 0;
    // The same record with narrow points serves as the reference for columns 1 to 63.
    EXPECT_EQ(line.substr(0, 63), formatted(r).substr(0, 63));
}

TEST(ParseExchangeLine, TakesBackWhatTheEdiWriterNeeds) {
    ExchangeRecord r = sampleRecord();
    r.remark = "*DUPE*";
    r.points = 16113;
    // The parsed fields own their text, so the temporary line may go once the call returns.
    const ExchangeFields f = parseExchangeLine(formatted(r));
    EXPECT_EQ(f.date, "120699");
    EXPECT_EQ(f.time, "1423");
    EXPECT_EQ(f.call, "OK1KHL/P");
    EXPECT_EQ(f.sentReport, "599");
    EXPECT_EQ(f.sentSerial, "007");
    EXPECT_EQ(f.receivedReport, "57");
    EXPECT_EQ(f.receivedSerial, "234");
    EXPECT_EQ(f.receivedLocator, "JO60AA");
    EXPECT_TRUE(f.isDupe);
    EXPECT_EQ(f.pointsText, "16113");  // five digits reach the EDI record whole
}

TEST(ParseExchangeLine, ShortLinesPadTheFixedFields) {
    // This line ends at column 46, inside the received serial and before the locator, remark and
    // points.
    const ExchangeFields f = parseExchangeLine("120699 1423 OK1KHL      599 007 JO70AA   57  2");
    EXPECT_EQ(f.date, "120699");
    EXPECT_EQ(f.call, "OK1KHL");
    EXPECT_EQ(f.receivedReport, "57");
    // Columns 45 to 48 yield only a blank and the 2; the blank is dropped and the rest padded to
    // three characters.
    EXPECT_EQ(f.receivedSerial, "2  ");
    EXPECT_EQ(f.receivedLocator, "      ");
    EXPECT_FALSE(f.isDupe);
    EXPECT_EQ(f.pointsText, "");
    const ExchangeFields empty = parseExchangeLine("");
    EXPECT_EQ(empty.date, "      ");
    EXPECT_EQ(empty.time, "    ");
    // An empty serial is padded to three characters, although its field has four columns.
    EXPECT_EQ(empty.sentSerial, "   ");
}

}  // namespace
}  // namespace vhfedi
