// The ADIF reader: the format as loggers write it, the fields of a QSO, the time order, the dupe
// marks and the title, the records skipped, and a file fed in blocks cut anywhere.
#include "conversion/adif_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "conversion/n6tr_reader.h"
#include "support/adif_records.h"
#include "support/n6tr_lines.h"

namespace vhfedi {

// A failing comparison shows the fields.
void PrintTo(const QsoRecord& qso, std::ostream* out) {
    *out << "{band '" << qso.band.view() << "' date '" << qso.date.view() << "' time '"
         << qso.hour.view() << qso.minute.view() << "' call '" << qso.call.view() << "' sent '"
         << qso.sentField.view() << "' received '" << qso.receivedField.view() << "' locator '"
         << qso.locator.view() << "' dupe " << qso.dupeMarked << " points '"
         << qso.loggedPoints.view() << "'}";
}

namespace {

using testing::adifField;

// The loop steps by `block`, and with the default npos the first step takes `at` past the end, so
// the whole file goes in as one block. An empty file feeds nothing and goes straight to finish().
// The returned reader often outlives the text it read, since callers pass temporaries, so what it
// gives must not point into `file`.
AdifReader read(std::string_view file, std::size_t block = std::string_view::npos) {
    AdifReader reader;
    // substr() shortens the last block when fewer than `block` bytes are left. A `block` of 0
    // would loop forever on a file that is not empty.
    for (std::size_t at = 0; at < file.size(); at += block) reader.feed(file.substr(at, block));
    reader.finish();
    return reader;
}

// A QSO's record: the usual fields, with `changes` replacing them, adding others or (nullopt)
// leaving them out; each field on a line of its own.
using Change = std::pair<std::string_view, std::optional<std::string_view>>;
// A change to a usual field keeps that field's place, and another name goes to the end, in the
// order of `changes`. Two changes to one name leave the later one, so this cannot write a field
// twice; the tests that need that put the first copy in front by hand.
std::string record(std::initializer_list<Change> changes = {}, std::string_view lineEnd = "\r\n") {
    // A vector and not a map, so that the fields are written in this order with CALL first. Some
    // tests rely on it: text put in front of a record stands directly before its CALL.
    std::vector<std::pair<std::string, std::optional<std::string>>> fields{
        {"CALL", "OK1ABC"},       {"QSO_DATE", "20240706"}, {"TIME_ON", "1423"}, {"BAND", "2m"},
        {"RST_SENT", "599"},      {"RST_RCVD", "579"},      {"STX", "1"},        {"SRX", "17"},
        {"GRIDSQUARE", "JO70AB"},
    };
    for (const Change& change : changes) {
        const auto same = [&](const auto& field) { return field.first == change.first; };
        auto field = std::find_if(fields.begin(), fields.end(), same);
        if (field == fields.end()) {
            // The iterator is taken from insert(), as growing the vector may move its elements and
            // leave the one find_if() gave dangling.
            field = fields.insert(fields.end(), {std::string(change.first), {}});
        }
        // nullopt and an empty text differ here: nullopt drops the field from the record, while ""
        // still writes it, with no data. The tests of empty fields need the second.
        field->second = change.second ? std::optional<std::string>(*change.second) : std::nullopt;
    }
    std::string text;
    for (const auto& [name, data] : fields) {
        // The line end is added after the field's data and so stands between fields, where the
        // reader passes it over. With an empty `lineEnd` the fields follow each other directly.
        if (data) text += adifField(name, *data).append(lineEnd);
    }
    return text + "<EOR>" + std::string(lineEnd);
}

// What record() gives with no changes.
QsoRecord usualQso() {
    // The texts are as wide as the columns of an N6TR line, blanks included, because the
    // comparisons are exact. The date turns from 20240706 into day, month and two-digit year,
    // 060724.
    QsoRecord qso;
    qso.band = "  144";
    qso.date = "060724";
    qso.hour = "14";
    qso.minute = "23";
    qso.call = "OK1ABC     ";
    // Three columns of report, then four of serial: a serial below 1000 is a blank and three
    // digits, so STX 1 gives " 001" and SRX 17 gives " 017".
    qso.sentField = "599 001";
    qso.receivedField = "579 017";
    qso.locator = "JO70AB";
    return qso;
}

// The calls come in the order of qsos(), which is time order and not the order of the file.
std::vector<std::string> callsOf(const AdifReader& reader) {
    std::vector<std::string> calls;
    for (const QsoRecord& qso : reader.qsos()) {
        std::string call(qso.call.view());
        // Cuts the blanks that fill the call up to its 11 columns. For a call of blanks alone
        // find_last_not_of() gives npos, npos + 1 wraps to 0, and the text becomes empty.
        calls.push_back(call.erase(call.find_last_not_of(' ') + 1));
    }
    return calls;
}

// An ASSERT that fails here leaves this function but not the test that called it, so a loop over
// many cuts goes on and reports the others too.
void expectSameReading(const AdifReader& actual, const AdifReader& expected) {
    EXPECT_EQ(actual.heldEor(), expected.heldEor());
    // Must stop on a difference: the loop below indexes both lists by the expected size.
    ASSERT_EQ(actual.qsos().size(), expected.qsos().size());
    for (std::size_t k = 0; k < expected.qsos().size(); ++k) {
        EXPECT_EQ(actual.qsos()[k], expected.qsos()[k]) << "QSO " << k;
    }
    EXPECT_EQ(actual.logTitle(), expected.logTitle());
    EXPECT_EQ(actual.skippedCount(), expected.skippedCount());
    // Stops when just one side has a skip, so that the lines below dereference two filled
    // optionals or are not reached.
    ASSERT_EQ(actual.firstSkip().has_value(), expected.firstSkip().has_value());
    if (expected.firstSkip()) {
        EXPECT_EQ(actual.firstSkip()->record, expected.firstSkip()->record);
        EXPECT_EQ(actual.firstSkip()->reason, expected.firstSkip()->reason);
    }
}

// The second record differs from the first in what the reader has to convert: call, grid and band
// in the other case, a time with seconds, a report of two characters and a serial of four digits.
// It is also the later one, so file order and time order agree.
TEST(AdifReader, ALoggersExportGivesItsQsos) {
    const std::string file =
        "ADIF export from a logger\r\n"
        "<adif_ver:5>3.1.4\r\n"
        "<programid:6>WSJT-X\r\n"
        "<EOH>\r\n" +
        record({}, "\n") +
        record({{"CALL", "dl0abc"},
                {"TIME_ON", "142501"},
                {"RST_SENT", "59"},
                {"STX", "2"},
                {"SRX", "1043"},
                {"GRIDSQUARE", "jn79xx"},
                {"BAND", "70CM"}},
               "\n");
    const AdifReader reader = read(file);
    EXPECT_TRUE(reader.heldEor());
    ASSERT_EQ(reader.qsos().size(), 2u);
    EXPECT_EQ(reader.qsos()[0], usualQso());
    QsoRecord second = usualQso();
    second.band = "432  ";
    second.minute = "25";
    second.call = "DL0ABC     ";
    // "59" is filled up to three columns and STX 2 becomes " 002", which makes two blanks in a
    // row.
    second.sentField = "59  002";
    // The serial 1043 takes all four columns, so nothing separates it from the report 579.
    second.receivedField = "5791043";
    second.locator = "JN79XX";
    EXPECT_EQ(reader.qsos()[1], second);
    // The line end after the last <EOR> is text and starts no record, so nothing counts as cut
    // off.
    EXPECT_EQ(reader.skippedCount(), 0u);
    EXPECT_FALSE(reader.firstSkip());
    EXPECT_EQ(reader.logTitle(), "");
}

// Several rows turn on LENGTH alone deciding where data end. "rain <EOR> wind" is 15 bytes, so its
// <EOR> is passed over as data; the 8 bytes of the long-named field are <EOR> and "abc", and the
// record after them is read from its start.
TEST(AdifReader, TheFormatAsLoggersWriteIt) {
    struct Case {
        const char* what;
        std::string file;
        // In the rows with two QSOs both have the same date and time, so the expected calls stand
        // in the file's order.
        std::vector<std::string> calls;
        // Rows that leave this out expect no skip. A row that moves a CALL out of reach expects 1,
        // because the record is then left without one.
        std::size_t skipped = 0;
    } cases[] = {
        {"header by text", "a header\r\n<EOH>\r\n" + record(), {"OK1ABC"}},
        {"header by tags", "<ADIF_VER:5>3.1.4<PROGRAMID:4>test<eoh>" + record(), {"OK1ABC"}},
        {"a header's fields stay in the header",
         "<call:6>OK1HDR<eoh>" + record({{"CALL", std::nullopt}}),
         {},
         1},
        {"no header", record() + record({{"CALL", "OK2X"}}), {"OK1ABC", "OK2X"}},
        {"an <EOH> after the first <EOR> is passed over",
         record() + "<CALL:4>OK2X<EOH>" + record({{"CALL", std::nullopt}}),
         {"OK1ABC", "OK2X"}},
        {"a second <EOH> is passed over",
         "<EOH><CALL:4>OK2X<EOH>" + record({{"CALL", std::nullopt}}),
         {"OK2X"}},
        {"a byte-order mark", "\xEF\xBB\xBF<ADIF_VER:5>3.1.4<EOH>" + record(), {"OK1ABC"}},
        {"a byte-order mark without a header", "\xEF\xBB\xBF" + record(), {"OK1ABC"}},
        {"data types",
         "<CALL:6:S>OK1ABC<QSO_DATE:8:D>20240706<TIME_ON:4:T>1423<FREQ:7:N>144.300<EOR>",
         {"OK1ABC"}},
        {"names and <EOR> in any case",
         "<Call:6>OK1ABC<qso_date:8>20240706<tImE_oN:4>1423<band:2>2m<eOr>",
         {"OK1ABC"}},
        {"a comment holding <EOR>", record({{"COMMENT", "rain <EOR> wind"}}), {"OK1ABC"}},
        {"data holding a field", record({{"NOTES", "<CALL:4>OK2X<EOR>"}}), {"OK1ABC"}},
        {"<APP_LoTW_EOF> at the end", record() + "<APP_LoTW_EOF>\r\n", {"OK1ABC"}},
        {"LF", record({}, "\n"), {"OK1ABC"}},
        {"CR LF", record({}, "\r\n"), {"OK1ABC"}},
        {"nothing between fields", record({}, ""), {"OK1ABC"}},
        {"a field twice", "<CALL:6>OK1AAA" + record({{"CALL", "OK1BBB"}}), {"OK1AAA"}},
        {"an empty field is absent", "<CALL:0>" + record({{"CALL", "OK1BBB"}}), {"OK1BBB"}},
        {"an empty field alone", record({{"CALL", ""}}), {}, 1},
        {"a stray <", "a < b <<<" + record(), {"OK1ABC"}},
        {"a tag with a blank is text", "<CALL :6>OK2XYZ" + record({{"CALL", std::nullopt}}), {}, 1},
        {"a field without a length is text",
         "<CALL:>OK2XYZ" + record({{"CALL", std::nullopt}}),
         {},
         1},
        {"a long name", "<APP_SOME_LOGGER_EXTRA_FIELD:8><EOR>abc" + record(), {"OK1ABC"}},
        {"empty records", "<EOR>\r\n<eor>" + record(), {"OK1ABC"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AdifReader reader = read(c.file);
        // Holds for the rows without a QSO too: an <EOR> that ends a skipped record counts as
        // well.
        EXPECT_TRUE(reader.heldEor());
        EXPECT_EQ(callsOf(reader), c.calls);
        EXPECT_EQ(reader.skippedCount(), c.skipped);
    }
}

// A row gives the changes to the usual record and the matching edits to usualQso(). An empty
// lambda thus claims that the change makes no difference, as with JO70AB12, whose last two
// characters are dropped.
TEST(AdifReader, FieldsOfTheQso) {
    struct Case {
        const char* what;
        // The list does not own its elements. They live as long as `cases`, so a Case copied out
        // of this test would point to nothing.
        std::initializer_list<Change> changes;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*expect)(QsoRecord&);
    } cases[] = {
        {"an 8-character grid", {{"GRIDSQUARE", "JO70AB12"}}, [](QsoRecord&) {}},
        {"a line end past what is read of a grid or a report",
         {{"GRIDSQUARE", "JO70AB\r\n"}, {"RST_SENT", "599\r"}, {"RST_RCVD", "579\x1A"}},
         [](QsoRecord&) {}},
        {"a small grid", {{"GRIDSQUARE", "jo70ab"}}, [](QsoRecord&) {}},
        {"a 4-character grid is partial",
         {{"GRIDSQUARE", "JO70"}},
         [](QsoRecord& q) { q.locator = "JO70  "; }},
        {"no grid", {{"GRIDSQUARE", std::nullopt}}, [](QsoRecord& q) { q.locator = "      "; }},
        {"TIME_ON with seconds", {{"TIME_ON", "142359"}}, [](QsoRecord&) {}},
        {"a small call", {{"CALL", "ok1abc/p"}}, [](QsoRecord& q) { q.call = "OK1ABC/P   "; }},
        {"a call of 11", {{"CALL", "OK1ABC/P/MM"}}, [](QsoRecord& q) { q.call = "OK1ABC/P/MM"; }},
        {"<stx:4>0003", {{"STX", "0003"}}, [](QsoRecord& q) { q.sentField = "599 003"; }},
        {"STX_STRING",
         {{"STX", std::nullopt}, {"STX_STRING", "3"}},
         [](QsoRecord& q) { q.sentField = "599 003"; }},
        {"STX before STX_STRING",
         {{"STX_STRING", "9"}, {"STX", "3"}},
         [](QsoRecord& q) { q.sentField = "599 003"; }},
        {"an empty STX is absent",
         {{"STX", ""}, {"STX_STRING", "3"}},
         [](QsoRecord& q) { q.sentField = "599 003"; }},
        {"SRX_STRING", {{"SRX", std::nullopt}, {"SRX_STRING", "0017"}}, [](QsoRecord&) {}},
        {"a serial of four",
         {{"STX", "1043"}, {"SRX", "9999"}},
         [](QsoRecord& q) {
             // Four digits leave no blank between report and serial: 599 and 1043 are read back by
             // column, not by a separator.
             q.sentField = "5991043";
             q.receivedField = "5799999";
         }},
        {"no serials",
         {{"STX", std::nullopt}, {"SRX", std::nullopt}},
         [](QsoRecord& q) {
             // A missing serial is no reason to skip: it is written as 000. The rule of 1 to 4
             // digits applies to a serial that is present.
             q.sentField = "599 000";
             q.receivedField = "579 000";
         }},
        {"reports of three characters",
         {{"RST_SENT", "59+20"}, {"RST_RCVD", "5"}},
         [](QsoRecord& q) {
             // A report is cut or filled to three characters: "59+20" keeps "59+", and "5" gets
             // two blanks. The serial therefore starts in the same column either way.
             q.sentField = "59+ 001";
             q.receivedField = "5   017";
         }},
        {"no reports",
         {{"RST_SENT", std::nullopt}, {"RST_RCVD", std::nullopt}},
         [](QsoRecord& q) {
             // Three blanks for the missing report and one that fills up the serial: four in front
             // of the digits.
             q.sentField = "    001";
             q.receivedField = "    017";
         }},
        {"FREQ without BAND", {{"BAND", std::nullopt}, {"FREQ", "144.300"}}, [](QsoRecord&) {}},
        {"BAND before FREQ", {{"FREQ", "432.2"}}, [](QsoRecord&) {}},
        {"BAND in capitals", {{"BAND", "2M"}}, [](QsoRecord&) {}},
        {"a year of the last century",
         {{"QSO_DATE", "19991231"}},
         [](QsoRecord& q) { q.date = "311299"; }},
        {"8-bit bytes kept",
         {{"CALL", "OK1\xE9"}},
         [](QsoRecord& q) { q.call = "OK1\xE9       "; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AdifReader reader = read(record(c.changes));
        // Stops before qsos()[0] is read if the record was skipped.
        ASSERT_EQ(reader.qsos().size(), 1u);
        QsoRecord expected = usualQso();
        c.expect(expected);
        EXPECT_EQ(reader.qsos()[0], expected);
    }
}

// The FREQ rows test both ends of the ranges, which belong to the band: 144 and 148 both give the
// 2 m band. Leading zeros, a bare point at the end and zero decimals do not change the value, as
// "0145." and "54.000" show.
TEST(AdifReader, BandsByNameAndByFrequency) {
    struct Case {
        const char* band;  // nullptr: no BAND
        const char* freq;  // nullptr: no FREQ
        const char* field;
    } cases[] = {
        {"6m", nullptr, "   50"},        {"2m", nullptr, "  144"},     {"70cm", nullptr, "432  "},
        {"23CM", nullptr, "1GH  "},      {"13cm", nullptr, "2GH  "},   {"9cm", nullptr, "3GH  "},
        {"6cm", nullptr, "5GH  "},       {"3cm", nullptr, "10G  "},    {"1.25cm", nullptr, "24G  "},
        {nullptr, "50", "   50"},        {nullptr, "54.000", "   50"}, {nullptr, "144", "  144"},
        {nullptr, "148", "  144"},       {nullptr, "0145.", "  144"},  {nullptr, "430", "432  "},
        {nullptr, "440.0", "432  "},     {nullptr, "1240", "1GH  "},   {nullptr, "1300", "1GH  "},
        {nullptr, "2300", "2GH  "},      {nullptr, "2450", "2GH  "},   {nullptr, "3300", "3GH  "},
        {nullptr, "3500", "3GH  "},      {nullptr, "5650", "5GH  "},   {nullptr, "5850", "5GH  "},
        {nullptr, "10000", "10G  "},     {nullptr, "10500", "10G  "},  {nullptr, "24000", "24G  "},
        {nullptr, "24250.000", "24G  "},
    };
    for (const Case& c : cases) {
        // The "-" stands in for a null pointer, from which no std::string may be made.
        SCOPED_TRACE(std::string(c.band ? c.band : "-") + " " + (c.freq ? c.freq : "-"));
        const AdifReader reader = read(
            record({{"BAND", c.band ? std::optional<std::string_view>(c.band) : std::nullopt},
                    {"FREQ", c.freq ? std::optional<std::string_view>(c.freq) : std::nullopt}}));
        ASSERT_EQ(reader.qsos().size(), 1u);
        EXPECT_EQ(reader.qsos()[0].band, c.field);
    }
    // Just outside the ranges, and what is no frequency in MHz.
    for (const char* freq : {"49.999",  "54.0001", "143.9",
                             "148.001", "429",     "441",
                             "1239.99", "1300.01", "2299",
                             "2451",    "3299",    "3501",
                             "5649",    "5851",    "9999",
                             "10501",   "23999",   "24251",
                             "70.200",  "144,300", "-144",
                             "1e2",     "144.3.1", ".",
                             " 144",    "144 MHz", "99999999999999999999999"}) {
        SCOPED_TRACE(freq);
        // BAND has to go, or its 2m would decide and FREQ would not be looked at. Decimals count
        // at the upper end, so 54.0001 is out where 54.000 is in. The longest number exceeds 64
        // bits and must not wrap round into a band.
        const AdifReader reader = read(record({{"BAND", std::nullopt}, {"FREQ", freq}}));
        EXPECT_TRUE(reader.qsos().empty());
        ASSERT_TRUE(reader.firstSkip());
        // The reason quotes FREQ as it stands in the file, without trimming: " 144" keeps its
        // blank.
        EXPECT_EQ(reader.firstSkip()->reason, "no known band (FREQ " + std::string(freq) + ")");
    }
    for (const char* band : {"4m", "2 m", "1.25m", "2m ", "70CM2", "144"}) {
        SCOPED_TRACE(band);
        // FREQ 144.3 alone would give a band, so this shows that a BAND that is present but
        // unknown is not rescued by FREQ. Matching is exact apart from case: "2m " with a blank at
        // its end is unknown.
        const AdifReader reader = read(record({{"BAND", band}, {"FREQ", "144.3"}}));
        ASSERT_TRUE(reader.firstSkip());
        EXPECT_EQ(reader.firstSkip()->reason, "no known band (BAND " + std::string(band) + ")");
    }
}

TEST(AdifReader, SkipReasonsInTheirOrder) {
    // Each record also breaks every later rule: the first rule it breaks is the one told.
    const std::string longCall = "OK1ABCDEFGHI";
    // `longCall` has 12 characters, one more than fits. The table keeps views of it, so it has to
    // be declared before `cases` and outlive it. Rows that break two rules expect the reason of
    // the earlier one: STX 10043 with SRX "x" tells of STX.
    struct Case {
        std::initializer_list<Change> changes;
        const char* reason;
    } cases[] = {
        {{{"CALL", std::nullopt}, {"QSO_DATE", std::nullopt}}, "no CALL"},
        {{{"QSO_DATE", std::nullopt}, {"TIME_ON", std::nullopt}}, "no QSO_DATE"},
        {{{"QSO_DATE", "20240231"}, {"TIME_ON", std::nullopt}}, "QSO_DATE 20240231 is not a day"},
        {{{"QSO_DATE", "19791231"}}, "QSO_DATE 19791231 is not a day"},
        {{{"QSO_DATE", "20800101"}}, "QSO_DATE 20800101 is not a day"},
        {{{"QSO_DATE", "2024076"}}, "QSO_DATE 2024076 is not a day"},
        {{{"QSO_DATE", "2024-07-06"}}, "QSO_DATE 2024-07-06 is not a day"},
        {{{"TIME_ON", std::nullopt}, {"CALL", longCall}}, "no TIME_ON"},
        {{{"TIME_ON", "2575"}, {"CALL", longCall}}, "TIME_ON 2575 is not a time"},
        {{{"TIME_ON", "2400"}}, "TIME_ON 2400 is not a time"},
        {{{"TIME_ON", "142360"}}, "TIME_ON 142360 is not a time"},
        {{{"TIME_ON", "14235"}}, "TIME_ON 14235 is not a time"},
        {{{"TIME_ON", "14:23"}}, "TIME_ON 14:23 is not a time"},
        {{{"CALL", longCall}, {"STX", "10043"}}, "CALL longer than 11 characters"},
        {{{"CALL", "OK1CB\r"}, {"STX", "10043"}}, "CALL holds byte 13, which ends a line"},
        {{{"CALL", "OK1\nCB"}}, "CALL holds byte 10, which ends a line"},
        {{{"CALL", "OK1CB\x1A"}}, "CALL holds byte 26, which ends a file"},
        {{{"STX", "10043"}, {"SRX", "x"}}, "STX 10043 is not a serial of 1 to 4 digits"},
        {{{"STX", " 12"}}, "STX  12 is not a serial of 1 to 4 digits"},
        {{{"STX", std::nullopt}, {"STX_STRING", "A1"}},
         "STX_STRING A1 is not a serial of 1 to 4 digits"},
        {{{"SRX", "12a"}, {"BAND", "4m"}}, "SRX 12a is not a serial of 1 to 4 digits"},
        {{{"SRX", std::nullopt}, {"SRX_STRING", "-1"}, {"RST_SENT", "5\r9"}},
         "SRX_STRING -1 is not a serial of 1 to 4 digits"},
        {{{"RST_SENT", "59\r"}, {"RST_RCVD", "5\x1A"}, {"BAND", "4m"}},
         "RST_SENT holds byte 13, which ends a line"},
        {{{"RST_RCVD", "\x1A"}, {"GRIDSQUARE", "JO\n"}},
         "RST_RCVD holds byte 26, which ends a file"},
        {{{"GRIDSQUARE", "JO70A\n"}, {"BAND", "4m"}},
         "GRIDSQUARE holds byte 10, which ends a line"},
        {{{"BAND", "4m"}}, "no known band (BAND 4m)"},
        {{{"BAND", std::nullopt}, {"FREQ", "70.200"}}, "no known band (FREQ 70.200)"},
        {{{"BAND", std::nullopt}}, "no BAND or FREQ"},
        {{{"BAND", "4m\t\x01\x7F\xE9"}}, "no known band (BAND 4m???\xE9)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The good record in front makes the faulty one number 2, which shows that QSOs are
        // counted too, and that a skip leaves the QSO before it in place.
        const AdifReader reader = read(record() + record(c.changes));
        EXPECT_EQ(reader.qsos().size(), 1u);
        EXPECT_EQ(reader.skippedCount(), 1u);
        ASSERT_TRUE(reader.firstSkip());
        EXPECT_EQ(reader.firstSkip()->record, 2u);
        // An exact match, so a change to the wording of a reason has to be made here too. In the
        // last row tab, 1 and 127 turn into "?", while the byte E9 is passed on as it is.
        EXPECT_EQ(reader.firstSkip()->reason, c.reason);
    }
}

TEST(AdifReader, ARecordCutOffByTheEnd) {
    // Ends in "<EOR>" and CR LF, so taking off the last three characters leaves "<EOR" without its
    // ">": the fields are whole, but the record is not ended.
    const std::string complete = record();
    const std::string cuts[] = {
        "<CALL:6>OK1ABC",                          // fields after the last <EOR>
        "<CALL:6>OK1",                             // a length running past the end
        "<COMMENT:99999999999999999999999999>ab",  // one no file could hold
        "<CALL:",                                  // a field's tag
        complete.substr(0, complete.size() - 3),   // the <EOR> itself
    };
    for (const std::string& cut : cuts) {
        SCOPED_TRACE(cut);
        // Two whole records come first, so the cut one is number 3. The second repeats the first,
        // yet still counts as a QSO: a dupe is marked, not dropped.
        const AdifReader reader = read(complete + complete + cut);
        EXPECT_EQ(reader.qsos().size(), 2u);
        EXPECT_EQ(reader.skippedCount(), 1u);
        ASSERT_TRUE(reader.firstSkip());
        // The cut record gets a number although no <EOR> ended it, the next one after the last
        // whole record.
        EXPECT_EQ(reader.firstSkip()->record, 3u);
        EXPECT_EQ(reader.firstSkip()->reason, "cut off by the end of the file");
    }
    // What is no field is no record.
    for (const char* tail : {"", "\r\n", "<APP_LoTW_EOF>", "<EOH>", "<CALL", "< stray", "<EO"}) {
        SCOPED_TRACE(tail);
        // The colon makes the difference: "<CALL" at the end may still be text and leaves no
        // record, whereas "<CALL:" in the cuts above is already a field begun.
        const AdifReader reader = read(complete + tail);
        EXPECT_EQ(reader.qsos().size(), 1u);
        EXPECT_EQ(reader.skippedCount(), 0u);
    }
}

TEST(AdifReader, RecordsAreCountedInTheFilesOrder) {
    // Six records: 1 and 3 are QSOs, 2 has no CALL, 4 is empty, 5 has the time 9999, and 6 has its
    // CALL complete but no <EOR>. The header is not counted.
    const std::string file = "header\r\n<EOH>\r\n" + record({{"TIME_ON", "1500"}}) +
                             record({{"CALL", std::nullopt}}) + record({{"TIME_ON", "1400"}}) +
                             "<EOR>" + record({{"TIME_ON", "9999"}}) + "<CALL:3>OK1";
    const AdifReader reader = read(file);
    EXPECT_EQ(reader.qsos().size(), 2u);
    EXPECT_EQ(reader.skippedCount(), 4u);
    ASSERT_TRUE(reader.firstSkip());
    // The number is the place in the file: sorting by time puts record 3 before record 1 but does
    // not touch it.
    EXPECT_EQ(reader.firstSkip()->record, 2u);
    EXPECT_EQ(reader.firstSkip()->reason, "no CALL");
}

// The same bad date stands twice running, between good ones: C must fail as B did, and D must not
// be affected by either. A reader that keeps the result for the last date has to keep a failure as
// well as a success.
TEST(AdifReader, EachRecordsDateIsJudgedOnItsOwn) {
    const AdifReader reader =
        read(record({{"CALL", "A"}}) + record({{"CALL", "B"}, {"QSO_DATE", "20240231"}}) +
             record({{"CALL", "C"}, {"QSO_DATE", "20240231"}}) + record({{"CALL", "D"}}) +
             record({{"CALL", "E"}, {"QSO_DATE", "20240707"}}));
    EXPECT_EQ(callsOf(reader), (std::vector<std::string>{"A", "D", "E"}));
    // E is the one QSO with another day, so its date must be worked out anew and not carried over
    // from D.
    EXPECT_EQ(reader.qsos()[2].date, "070724");
    EXPECT_EQ(reader.skippedCount(), 2u);
}

// In the last file <EOR> is the five bytes of CALL's data and so ends nothing. The empty file
// checks the reader when finish() is called without a feed() before it.
TEST(AdifReader, AFileWithoutEorIsNoAdifLog) {
    for (const char* file :
         {"", "plain text", "<EOH>", "<CALL:6>OK1ABC<QSO_DATE:8>20240706", "<CALL:5><EOR>"}) {
        SCOPED_TRACE(file);
        const AdifReader reader = read(file);
        EXPECT_FALSE(reader.heldEor());
        EXPECT_TRUE(reader.qsos().empty());
    }
    // One <EOR> is enough, even though its record is empty and gets skipped.
    EXPECT_TRUE(read("<EOR>").heldEor());
}

TEST(AdifReader, TimeOrderNewestFirstAndEqualTimesInTheFilesOrder) {
    const std::string file =
        record({{"CALL", "A"},
                {"QSO_DATE", "20240707"},
                {"TIME_ON", "0100"},
                {"CONTEST_ID", "LATER"}}) +
        record({{"CALL", "B"}, {"TIME_ON", "2359"}, {"CONTEST_ID", "FIRST"}}) +
        record({{"CALL", "C"}, {"TIME_ON", "235930"}}) +
        record({{"CALL", "D"}, {"TIME_ON", "2359"}, {"CONTEST_ID", "SAME TIME, LATER"}}) +
        record({{"CALL", "E"}, {"TIME_ON", "235900"}}) +
        record({{"CALL", "F"},
                {"QSO_DATE", "19991231"},
                {"TIME_ON", "2359"},
                {"BAND", "4m"}}) +  // skipped: gives neither the order nor the title
        record({{"CALL", "G"},
                {"QSO_DATE", "20240705"},
                {"TIME_ON", "2359"},
                {"CONTEST_ID", std::nullopt}}) +
        record({{"CALL", "H"},
                {"QSO_DATE", "20240705"},
                {"TIME_ON", "2359"},
                {"CONTEST_ID", "NOT FIRST"}});
    const AdifReader reader = read(file);
    // G and H are from 5 July. B, D and E share 23:59:00 on 6 July, because a time without seconds
    // counts as second 0, and keep the file's order; C follows at 23:59:30, A on the next day. F,
    // from 1999, would lead but was skipped.
    EXPECT_EQ(callsOf(reader), (std::vector<std::string>{"G", "H", "B", "D", "E", "C", "A"}));
    EXPECT_EQ(reader.logTitle(), "");  // G's, which has none
    // The earlier QSO comes second in the file, so its CONTEST_ID has to take the place of the one
    // kept from the first.
    const AdifReader newestFirst =
        read(record({{"CALL", "B"}, {"CONTEST_ID", "VHF"}}) +
             record({{"CALL", "A"}, {"TIME_ON", "0959"}, {"CONTEST_ID", "\" IARU R1, VHF \""}}));
    EXPECT_EQ(callsOf(newestFirst), (std::vector<std::string>{"A", "B"}));
    // The quotes go, the text is cut at the comma, and then the blank left at the front is
    // removed.
    EXPECT_EQ(newestFirst.logTitle(), "IARU R1");
}

// The blanks are removed after the cut: " VHF \n, 2024" is cut at byte 10 to " VHF ", and trimming
// that gives "VHF". Trimming first would leave the blank that stood before the cut.
TEST(AdifReader, TitleFromContestId) {
    struct Case {
        // nullopt writes no CONTEST_ID and "" an empty one; both give an empty title.
        std::optional<std::string_view> contestId;
        const char* title;
    } cases[] = {
        {"IARU-R1-VHF-2024", "IARU-R1-VHF-2024"},
        {"\"POLNI DEN\"", "POLNI DEN"},
        {"  VHF \"A\" CONTEST, 144 MHz, 2024 ", "VHF A CONTEST"},
        {",VHF", ""},
        {"VHF\r\n2024", "VHF"},
        {" VHF \n, 2024", "VHF"},
        {"POLNI DEN\x1A", "POLNI DEN"},
        {"   ", ""},
        {"", ""},
        {std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // logTitle() refers into a temporary reader that lives until the end of this statement, so
        // the reference must not be kept beyond it.
        EXPECT_EQ(read(record({{"CONTEST_ID", c.contestId}})).logTitle(), c.title);
    }
}

TEST(AdifReader, DupeMarksForACallWorkedEarlierOnTheSameBand) {
    // Newest first: in time order E, D, C, B, A.
    const std::string file =
        record({{"CALL", "OK1ABC"}, {"TIME_ON", "1500"}}) +                                // A
        record({{"CALL", "ok1abc"}, {"TIME_ON", "1400"}, {"BAND", "70cm"}}) +              // B
        record({{"CALL", "OK1ABC"}, {"TIME_ON", "1300"}}) +                                // C
        record({{"CALL", "OK1ABC/P"}, {"TIME_ON", "1200"}}) +                              // D
        record({{"CALL", "OK1ABC"}, {"TIME_ON", "1100"}, {"GRIDSQUARE", std::nullopt}}) +  // E
        record({{"CALL", "OK1ABC"}, {"TIME_ON", "1000"}, {"BAND", "4m"}});
    const AdifReader reader = read(file);
    // The record on 4m is skipped, which leaves five of the six.
    ASSERT_EQ(reader.qsos().size(), 5u);
    std::vector<bool> marks;
    for (const QsoRecord& qso : reader.qsos()) marks.push_back(qso.dupeMarked);
    // In the order E, D, C, B, A: C and A repeat E's call on 2 m. D is not marked, since OK1ABC/P
    // is another call, nor is B, the first on 70cm. E has no locator, yet counts as worked.
    EXPECT_EQ(marks, (std::vector<bool>{false, false, true, false, true}));
    for (const QsoRecord& qso : reader.qsos()) EXPECT_EQ(qso.loggedPoints, "");
}

// 3 rounds of 40 calls on 2 bands make 240 QSOs, and a call's two bands share a minute.
TEST(AdifReader, ManyRepeatsAndBands) {
    // Every call three times on each of two bands, the bands taking turns.
    std::string file;
    for (int round = 0; round < 3; ++round) {
        for (int n = 0; n < 40; ++n) {
            for (const char* band : {"2m", "23cm"}) {
                const std::string call = "OK" + std::to_string(n);
                // The rounds run from 1000, 1100 and 1200 up to 39 minutes later. With 60 calls or
                // more the sum would give times such as 1060, and those records would be skipped.
                const std::string time = std::to_string(1000 + round * 100 + n);
                file += record({{"CALL", call}, {"TIME_ON", time}, {"BAND", band}});
            }
        }
    }
    const AdifReader reader = read(file);
    ASSERT_EQ(reader.qsos().size(), 240u);
    for (std::size_t k = 0; k < reader.qsos().size(); ++k) {
        // The first round is 40 calls on 2 bands, 80 QSOs that are new. From index 80 on, each
        // repeats a call and band of that round.
        EXPECT_EQ(reader.qsos()[k].dupeMarked, k >= 80) << k;
    }
}

// The file puts a cut inside a stray "<", a byte-order mark, a tag with a type, data that look
// like tags and a value cut off by the end, so the state carried from block to block is tried in
// each of them.
TEST(AdifReader, BlocksCutAnywhereReadAsOne) {
    const std::string file =
        "\xEF\xBB\xBFlogger export < with a stray\r\n<ADIF_VER:5>3.1.4 <eoh>\r\n" +
        record({{"CALL", "B"}, {"TIME_ON", "142310"}, {"COMMENT", "wx <EOR> <CALL:1>X"}}) +
        "<call:1:s>A<qso_date:8:d>20240706<time_on:4>1422<freq:7>144.300<stx_string:4>0003<eor>\n" +
        record({{"CALL", std::nullopt}}) + record({{"CALL", "b"}, {"CONTEST_ID", "\"VHF\", 1"}}) +
        "text <x> <APP_LoTW_EOF>" + "<CALL:3>OK1<NOTES:9>ab";
    const AdifReader whole = read(file);
    ASSERT_EQ(whole.qsos().size(), 3u);
    // In time order A is at 14:22, "b" at 14:23:00 and B at 14:23:10. The last is thus the file's
    // first record, marked as a dupe of one that stands after it.
    EXPECT_TRUE(whole.qsos()[2].dupeMarked);
    // The record without CALL, and the one the end of the file cuts off inside NOTES.
    EXPECT_EQ(whole.skippedCount(), 2u);
    // Runs from 0 up to and including the size, so that an empty block is fed once at the start
    // and once at the end.
    for (std::size_t cut = 0; cut <= file.size(); ++cut) {
        SCOPED_TRACE(cut);
        AdifReader reader;
        reader.feed(std::string_view(file).substr(0, cut));
        reader.feed(std::string_view(file).substr(cut));
        reader.finish();
        expectSameReading(reader, whole);
    }
    // A block of 1 puts a cut between any two bytes, so a tag is carried over several blocks,
    // which the single cut above does not do.
    for (const std::size_t block : {1, 2, 3, 7, 64}) {
        SCOPED_TRACE(block);
        expectSameReading(read(file, block), whole);
    }
}

// The list has to stay in time order, because the QSOs are compared by index. Year 99 is 1999 and
// comes first; 79 is 2079, as the dates read run from 1980 to 2079, and comes last.
TEST(AdifReader, TheSameRecordsAsTheN6trLinesOfTheSameQsos) {
    using testing::N6trQso;
    // In time order; the repeat on the same band carries the logger's dupe mark.
    const std::vector<N6trQso> qsos{
        {.band = "6", .day = "01", .month = "Jan", .year = "99", .hour = "00", .minute = "00"},
        {.band = "2",
         .month = "Jun",
         .sentSerial = "0003",
         .call = "OK1KHL/P",
         .receivedReport = "57",
         .receivedSerial = "1043",
         .locator = "JO70"},
        {.band = "2",
         .minute = "24",
         .sentSerial = "9999",
         .receivedSerial = "",
         .locator = "jo60aa"},
        {.band = "432", .minute = "25", .sentSerial = "12", .call = "OK1KHL/P"},
        {.band = "432", .minute = "26", .call = "OK1KHL/P", .dupeMark = "*DUPE*"},
        {.band = "1GH", .mode = "SSB", .month = "Dec", .sentReport = "59", .receivedReport = "59"},
        {.band = "2GH", .mode = "FM", .year = "00"},
        {.band = "5GH", .mode = "DIG", .year = "24", .call = "9A2XY"},
        {.band = "10G", .year = "24", .hour = "23", .minute = "59", .call = "DL0GTH"},
        {.band = "24G", .year = "24", .hour = "23", .minute = "59", .call = "DL0GTH"},
        {.band = "3GH", .year = "79", .sentSerial = "", .call = "S51ABC"},
        // Dupes with a short grid and without one.
        {.band = "3GH",
         .year = "79",
         .minute = "30",
         .call = "S51ABC",
         .locator = "JN76",
         .dupeMark = "*DUPE*"},
        {.band = "3GH",
         .year = "79",
         .minute = "31",
         .call = "S51ABC",
         .locator = "",
         .dupeMark = "*DUPE*"},
    };
    std::string file = "<ADIF_VER:5>3.1.4<EOH>\r\n";
    for (const N6trQso& qso : qsos) file += testing::adifRecord(qso);
    // The logger writes the points on every QSO line, after the locator's columns; ADIF has none.
    std::vector<N6trQso> lines = qsos;
    // Changed in a copy made for the lines, so that `qsos` stays as it went into the ADIF file.
    // Dupes get 0 points.
    for (N6trQso& qso : lines) qso.points = qso.dupeMark.empty() ? "120" : "0";
    const AdifReader reader = read(file);
    ASSERT_EQ(reader.qsos().size(), qsos.size());
    MonthDigits month;
    for (std::size_t k = 0; k < qsos.size(); ++k) {
        const std::string line = testing::n6trLine(lines[k]).substr(2);
        SCOPED_TRACE(line);
        QsoRecord fromLine = parseQsoLine(line, findStartColumn(line).value(), month);
        const QsoRecord& fromAdif = reader.qsos()[k];
        EXPECT_TRUE(fromAdif.loggedPoints.view().empty());
        // The points are the one intended difference: the check above shows that ADIF gave none,
        // and clearing them here lets the rest be compared as a whole.
        fromLine.loggedPoints.clear();
        EXPECT_EQ(fromAdif, fromLine);
        // The comparison of the whole records comes first; these show which field differs when it
        // fails.
        EXPECT_EQ(fromAdif.band, fromLine.band);
        EXPECT_EQ(fromAdif.date, fromLine.date);
        EXPECT_EQ(fromAdif.hour, fromLine.hour);
        EXPECT_EQ(fromAdif.minute, fromLine.minute);
        EXPECT_EQ(fromAdif.call, fromLine.call);
        EXPECT_EQ(fromAdif.sentField, fromLine.sentField);
        EXPECT_EQ(fromAdif.receivedField, fromLine.receivedField);
        EXPECT_EQ(fromAdif.locator, fromLine.locator);
        EXPECT_EQ(fromAdif.dupeMarked, fromLine.dupeMarked);
    }
}

TEST(AdifReader, NothingIsFedAfterTheEnd) {
    AdifReader reader;
    // The text is a temporary that is gone after this line, so the reader cannot rely on a block
    // once feed() has returned.
    reader.feed(record());
    reader.finish();
    EXPECT_THROW(reader.feed("<EOR>"), std::logic_error);
    // A second finish() is refused in the same way as a late feed().
    EXPECT_THROW(reader.finish(), std::logic_error);
}

}  // namespace
}  // namespace vhfedi
