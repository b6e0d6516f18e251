// The EDI file check on files held in memory: a clean file, then that file damaged one way at a
// time, each damage giving exactly its finding.
#include "edi/edi_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "edi/check_findings.h"
#include "titlepage/catalogue.h"

namespace vhfedi {
namespace {

// The lines of a clean file. Line 1 is [REG1TEST;1], the keys are lines 2 to 37 (TDate 3, PCall
// 4, PWWLo 5, PSect 9, PBand 10, RHBBS 20, SPowe 24, CQSOs 28, CQSOP 29, CWWLs 30, CODXC 37),
// [Remarks] 38, [QSORecords;5] 40 and the records 41 to 45, the fourth of them a dupe. The
// points are the tool's own from JO70EC.
const std::vector<std::string> kCleanLines = {
    "[REG1TEST;1]",
    "TName=Polni den 2024",
    "TDate=20240706;20240707",
    "PCall=OK1ABC/P",
    "PWWLo=JO70EC",
    "PExch=",
    "PAdr1=Milesovka",
    "PAdr2=837 m n.m.",
    "PSect=single",
    "PBand=144 MHz",
    "PClub=OK1KHL",
    "RName=Jan Novak",
    "RCall=OK1ABC",
    "RAdr1=Na Kopci 12",
    "RAdr2=",
    "RPoCo=412 01",
    "RCity=Litomerice",
    "RCoun=CZECH REPUBLIC",
    "RPhon=+420 416 123 456",
    "RHBBS=ok1abc@example.cz",
    "MOpe1=OK1DEF",
    "MOpe2=",
    "STXEq=IC-9700 + PA",
    "SPowe=300",
    "SRXEq=IC-9700",
    "SAnte=2x 11el Yagi",
    "SAntH=12;849",
    "CQSOs=4;1",
    "CQSOP=302",
    "CWWLs=;0;1",
    "CWWLB=0",
    "CExcs=0;0;1",
    "CExcB=0",
    "CDXCs=;0;1",
    "CDXCB=0",
    "CToSc=302",
    "CODXC=DL0GTH;JO50VP;193",
    "[Remarks]",
    "Prvni den pekne podminky do JN99, druhy den dest.",
    "[QSORecords;5]",
    "240706;1402;OK1KPA;1;59;001;59;003;;JO70IF;28;;;;",
    "240706;1404;OK1DOY;1;59;002;59;011;;JO70FN;51;;;;",
    "240706;1407;DL0GTH;2;599;003;599;008;;JO50VP;193;;;;",
    "240706;2014;OK1KPA;2;599;004;599;043;;JO70IF;0;;;;D",
    "240707;0512;OK1KPU;1;59;005;59;121;;JO70IG;30;;;;",
};

// Appends the line end after the last line too, so a joined file closes with one and adds no empty
// 46th line. The line end is a parameter so that LineEnds can build the same 45 lines with LF or
// CR alone.
std::string joined(const std::vector<std::string>& lines, std::string_view end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text.append(line).append(end);
    return text;
}

// Built from kCleanLines during start-up, so it must stay below it: constants of one source file
// are initialised in the order they are defined.
const std::string kClean = joined(kCleanLines);

// The clean file with every `from` replaced by its `to`, in order; each must be there.
std::string damaged(std::vector<std::pair<std::string, std::string>> replacements) {
    // Works on a copy, and each replacement sees the result of those before it, so a later `from`
    // may match text that an earlier `to` put in.
    std::string text = kClean;
    for (const auto& [from, to] : replacements) {
        const std::size_t at = text.find(from);
        // A pattern that no longer fits kCleanLines stops the test here. Without this the
        // unchanged clean file would be checked, and a case that expects no finding would pass for
        // nothing.
        if (at == std::string::npos) throw std::logic_error("not in the clean file: " + from);
        text.replace(at, from.size(), to);
    }
    return text;
}

// A finding as a test expects it: its line, its kind and a part of its text.
struct Expected {
    // Counted from 1 in the damaged file, not in the clean one: a line put in or taken out before
    // it moves the number. 0 stands for a finding about the whole file.
    std::size_t line;
    FindingKind kind;
    std::string part;
};
// One-letter names keep the tables of expected findings below to a line or two per case.
constexpr FindingKind E = FindingKind::Error;
constexpr FindingKind W = FindingKind::Warning;

void expectFindings(const EdiCheck& check, const std::vector<Expected>& expected) {
    // The sizes are compared before the loop so that expected[i] and findings[i] both exist. The
    // lambda that lists the findings runs when the comparison fails, and its output shows which
    // finding was one too many or is missing.
    ASSERT_EQ(check.findings.size(), expected.size()) << [&] {
        std::string all;
        for (const EdiFinding& f : check.findings) all += findingLine("F", f) + "\n";
        return all;
    }();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const EdiFinding& finding = check.findings[i];
        EXPECT_EQ(finding.line, expected[i].line) << finding.text;
        EXPECT_EQ(finding.kind, expected[i].kind) << finding.text;
        // A part of the text is enough, so a case can name the words that matter to it and leave
        // the rest of the sentence free to change.
        EXPECT_NE(finding.text.find(expected[i].part), std::string::npos) << finding.text;
    }
}

TEST(EdiCheck, CleanFileHasNoFinding) {
    const EdiCheck check = checkEdiFile("OK1ABC.edi", kClean);
    expectFindings(check, {});
    EXPECT_EQ(check.records, 5u);
    EXPECT_EQ(checkSummary("OK1ABC.edi", check), "OK1ABC.edi: 5 QSOs, 0 errors, 0 warnings");
}

// One damaged file and its full list of findings; an empty list means that the damage must go
// unnoticed. `what` is a string literal that names the case in a failure.
struct Case {
    const char* what;
    std::string file;
    std::vector<Expected> findings;
};

// The file name is the same good one for each case, so the rule about name endings adds nothing to
// the expected lists. The trace puts the name of the case into a failure, which would otherwise
// point at the shared helper.
void checkCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectFindings(checkEdiFile("OK1ABC.edi", c.file), c.findings);
    }
}

// Columns count from 1: "TName=Polni" is 11 bytes, so the tab after it is at 12. The padding for
// the size cases goes in front of [QSORecords, into the remarks, where no other rule looks at it.
// At the limit the padding is 512000 less the clean file and less the 2 bytes of its own CR LF,
// which makes exactly 512000 bytes; the limit itself is still taken.
TEST(EdiCheck, FileRules) {
    checkCases({
        {"another first line",
         damaged({{"[REG1TEST;1]", "[REG1TEST;2]"}}),
         {{1, E, "the first line is \"[REG1TEST;2]\", not [REG1TEST;1]"}}},
        {"a tab in a header value",
         damaged({{"TName=Polni den", "TName=Polni\tden"}}),
         {{2, E, "a control byte (code 9) at column 12"}}},
        {"a control byte in a record: nothing else of it is read",
         damaged({{"2014;OK1KPA",
                   "2014;OK1\x01"
                   "KPA"}}),
         {{44, E, "a control byte (code 1) at column 16: the robot cannot read the record"}}},
        {"a CR inside a record line",
         damaged({{"JO70IF;0;", "JO70IF;\r0;"}}),
         {{44, E, "code 13"}}},
        {"a control byte in a remark is free text",
         damaged({{"podminky do", "podminky\x01 do"}}),
         {}},
        {"over the upload limit",
         damaged({{"[QSORecords", std::string(512000, 'x') + "\r\n[QSORecords"}}),
         {{0, E, "the upload form refuses a file over 500 KB (512000 bytes)"}}},
        {"just at the upload limit",
         damaged(
             {{"[QSORecords", std::string(512000 - kClean.size() - 2, 'x') + "\r\n[QSORecords"}}),
         {}},
    });
}

TEST(EdiCheck, LineEnds) {
    const std::string everyOne =
        ", not CR LF: the robot reads lines up to CR LF and may misread every one";
    // The wording for the header and the records. A remark with the same line end has another text
    // and is a warning, so its case writes the text out.
    const std::string thisOne =
        "the line ends with LF alone, not CR LF: the robot reads lines up to CR LF and may "
        "misread this one and the next";
    const std::string lfFile = joined(kCleanLines, "\n");
    std::string loneCr = lfFile;
    loneCr.replace(loneCr.find("Polni den"), 9, "Polni\rden");
    checkCases({
        {"every line with LF alone: one finding, the remarks' included",
         lfFile,
         {{1, E, "all 45 lines end with LF alone" + everyOne}}},
        {"every line with CR alone: the lines are cut at CR",
         joined(kCleanLines, "\r"),
         {{1, E, "all 45 lines end with CR alone" + everyOne}}},
        {"LF alone and the last line without an end",
         lfFile.substr(0, lfFile.size() - 1),
         {{1, E, "all 44 lines end with LF alone"}}},
        {"a lone CR among LF lines is a control byte",
         loneCr,
         {{1, E, "all 45 lines end with LF alone"},
          {2, E, "a control byte (code 13) at column 12"}}},
        {"a header line with LF alone among CR LF lines",
         damaged({{"PClub=OK1KHL\r\n", "PClub=OK1KHL\n"}}),
         {{11, E, thisOne}}},
        {"a few LF among CR LF: the first of each section is told",
         damaged({{"PClub=OK1KHL\r\n", "PClub=OK1KHL\n"},
                  {"RName=Jan Novak\r\n", "RName=X\n"},
                  {"0512;OK1KPU;1;59;005;59;121;;JO70IG;30;;;;\r\n",
                   "0512;OK1KPU;1;59;005;59;121;;JO70IG;30;;;;\n"},
                  {"1407;DL0GTH;2;599;003;599;008;;JO50VP;193;;;;\r\n",
                   "1407;DL0GTH;2;599;003;599;008;;JO50VP;193;;;;\n"}}),
         {{11, E, thisOne}, {43, E, thisOne}}},
        {"[Remarks] with LF alone belongs to the header",
         damaged({{"[Remarks]\r\n", "[Remarks]\n"}}),
         {{38, E, thisOne}}},
        {"a remark with LF alone",
         damaged({{"dest.\r\n", "dest.\n"}}),
         {{39, W,
           "the line ends with LF alone, not CR LF: a remark typed with Ctrl+Enter holds one; "
           "the robot may join the lines"}}},
        {"a remark typed with Ctrl+Enter",
         damaged({{"podminky do", "podminky\ndo"}}),
         {{39, W, "ends with LF alone"}}},
        {"the last record without its line end",
         kClean.substr(0, kClean.size() - 2),
         {{45, E, "the line has no line end"}}},
        {"a record ending with CR alone",
         kClean.substr(0, kClean.size() - 1),
         {{45, E, "ends with CR alone"}}},
    });
    // The findings alone would not show that the lines were cut properly, so the records are
    // counted too: a file with CR alone must give the same 5 as the clean one.
    EXPECT_EQ(checkEdiFile("OK1ABC.edi", joined(kCleanLines, "\r")).records, 5u);
}

// Random bytes, the same on every run.
std::string randomBytes(std::size_t count) {
    // The standard fixes the numbers mt19937 gives for a seed, so the bytes are the same with
    // every library. The remainder is taken by hand because the results of the standard
    // distributions may differ between libraries.
    std::mt19937 random(24);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() % 256);
    return bytes;
}

TEST(EdiCheck, NotAnEdiFileGetsItsOneFinding) {
    const std::string neither =
        "not an EDI file: it neither begins with [REG1TEST;1] nor holds a [QSORecords;N] line";
    // Each case has its own file name, which checkCases cannot give, so that a bad ending can be
    // shown to add no finding of its own.
    struct NotEdi {
        const char* what;
        std::string name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"an empty file", "OK1ABC.edi", "", "not an EDI file: it is empty"},
        {"a letter, over the upload limit and with another name", "letter.doc",
         "Dear contest manager,\r\n" + std::string(600000, 'x') + "\r\n", neither},
        {"100 KB of random bytes", "random.edi", randomBytes(102400), neither},
        {"a section line first and no other", "OK1ABC.edi", "[QSORecords;0]\r\n", neither},
    };
    for (const NotEdi& c : cases) {
        SCOPED_TRACE(c.what);
        const EdiCheck check = checkEdiFile(c.name, c.bytes);
        expectFindings(check, {{0, E, c.text}});
        // expectFindings is content with a part of the text; here the whole text is compared, so
        // nothing may follow the reason.
        EXPECT_EQ(check.findings[0].text, c.text);
        // No records are counted for such a file, even for one with a [QSORecords;0] line, because
        // checkSections is not reached.
        EXPECT_EQ(checkSummary("F", check), "F: 0 QSOs, 1 error, 0 warnings");
    }
    // The records without the opening line are still read.
    checkCases({{"no opening line",
                 damaged({{"[REG1TEST;1]\r\n", ""}}),
                 {{1, E, "the first line is \"TName=Polni den 2024\", not [REG1TEST;1]"}}},
                {"no opening line and the section line in capitals",
                 damaged({{"[REG1TEST;1]\r\n", ""}, {"[QSORecords;5]", "[QSORECORDS;5]"}}),
                 {{1, E, "not [REG1TEST;1]"}, {39, E, "is not [QSORecords;N]"}}}});
}

// The ending is the last four bytes after the last "/", compared without case. ".edi" is just long
// enough, "edi" is too short to have an ending, "OK1ABC.edi.bak" ends in ".bak", and in
// "x.edi/OK1ABC" the ending belongs to the directory.
TEST(EdiCheck, NamesTheUploadFormsTake) {
    for (const char* name : {"OK1ABC.edi", "ok1abc.EDI", "OK1ABC.txt", "logs/OK1ABC.Txt", ".edi"}) {
        EXPECT_TRUE(checkEdiFile(name, kClean).findings.empty()) << name;
    }
    for (const char* name : {"OK1ABC.LOG", "OK1ABC", "OK1ABC.edi.bak", "edi", "x.edi/OK1ABC"}) {
        SCOPED_TRACE(name);
        expectFindings(checkEdiFile(name, kClean),
                       {{0, E, "the name does not end in .edi or .txt: the upload form refuses"}});
    }
}

TEST(EdiCheck, HeaderKeys) {
    checkCases({
        {"a key in another case",
         damaged({{"PSect=", "Psect="}}),
         {{9, E, "the key Psect= is spelled PSect= where the robot looks it up"}}},
        {"the power key as the older writers spell it",
         damaged({{"SPowe=", "SPOWe="}}),
         {{24, E, "spelled SPowe="}}},
        {"a key given twice",
         damaged({{"PWWLo=", "PCall=OK1XYZ\r\nPWWLo="}}),
         {{5, E, "PCall= again (first on line 4)"}}},
        {"a value holding =",
         damaged({{"TName=Polni den 2024", "TName=Polni=den"}}),
         {{2, W, "the robot splits the line at its last \"=\" and takes \"den\" as the value"}}},
        {"a key outside the 36 is ignored", damaged({{"PClub=", "PClub=\r\nXYZab=1=2"}}), {}},
        {"a line without a key is ignored", damaged({{"PClub=", "just text\r\nPClub="}}), {}},
    });
}

TEST(EdiCheck, ContestDates) {
    // Changes the value of TDate= and nothing else, so a date that no longer covers the QSOs of 6
    // and 7 July 2024 also brings up the claim check.
    const auto dates = [](const std::string& value) {
        return damaged({{"TDate=20240706;20240707", "TDate=" + value}});
    };
    checkCases({
        {"a typed date",
         dates("7.9.2024;20240707"),
         {{3, E, "the first date of TDate=, \"7.9.2024\", is not a real day YYYYMMDD"}}},
        {"no such day", dates("20240231;20240707"), {{3, E, "\"20240231\", is not a real day"}}},
        {"a 29 February of no leap year", dates("20230229;20240707"), {{3, E, "not a real day"}}},
        // The title page's calendar: a year past 2099 is no real day, as a 30 February is not.
        {"neither date a real day",
         dates("20230229;20230230"),
         {{3, E,
           "the first date of TDate=, \"20230229\", is not a real day YYYYMMDD: the robot "
           "refuses the upload"}}},
        {"neither date a day of the years 1900 to 2099",
         dates("21000101;21000102"),
         {{3, E,
           "the first date of TDate=, \"21000101\", is not a real day YYYYMMDD: the robot "
           "refuses the upload"}}},
        {"a second date before 1900",
         dates("20240706;18991231"),
         {{3, E, "the second date of TDate=, \"18991231\", is not a real day YYYYMMDD"}}},
        {"a short second date",
         dates("20240706;2024077"),
         {{3, E, "the second date of TDate=, \"2024077\""}}},
        {"the dates in the wrong order",
         dates("20240707;20240706"),
         {{3, E, "the first date of TDate= is after the second: the robot refuses the upload"}}},
        {"no second date", dates("20240706;"), {{3, W, "TDate= has no second date"}}},
        {"no separator either", dates("20240706"), {{3, W, "no second date"}}},
        {"no second date and no QSO on the first",
         dates("20240705"),
         {{3, W, "no second date"}, {3, E, "holds no day of a QSO"}}},
        {"days without a QSO",
         dates("20240801;20240802"),
         {{3, E, "TDate=20240801;20240802 holds no day of a QSO: the robot refuses the upload"}}},
        {"a range that holds the QSO days", dates("20240705;20240708"), {}},
        {"the second day alone", dates("20240707;20240707"), {}},
        {"an empty value", dates(""), {{3, E, "TDate= is empty: the robot refuses the upload"}}},
        {"no line", damaged({{"TDate=20240706;20240707\r\n", ""}}), {{0, E, "no TDate= line"}}},
        {"a leap day of a QSO",
         damaged({{"20240706;20240707", "20240228;20240229"}, {"240707;0512", "240229;0512"}}),
         {}},
    });
}

TEST(EdiCheck, StationValues) {
    // One replacement per case. None of them adds or removes a line, so the line numbers listed
    // above kCleanLines hold throughout this test.
    const auto with = [](const std::string& from, const std::string& to) {
        return damaged({{from, to}});
    };
    // An own locator that is missing or faulty must give its one finding and no warnings about
    // points, since there is no distance to compare with. For power, the number the robot would
    // read decides the kind: "300W" still reads as 300 and is a warning, while "1,5 kW" would be
    // read as 1,5 W and is an error. "1.500,5" stops at the second separator and reads as 1.500.
    checkCases({
        {"no callsign", with("PCall=OK1ABC/P", "PCall="), {{4, E, "PCall= is empty"}}},
        {"a locator of four characters",
         with("PWWLo=JO70EC", "PWWLo=JO70"),
         {{5, E, "PWWLo=\"JO70\" is not a full locator of six characters"}}},
        {"a locator off the map",
         with("PWWLo=JO70EC", "PWWLo=ZZ99ZZ"),
         {{5, E, "not a full locator"}}},
        {"a locator in small letters", with("PWWLo=JO70EC", "PWWLo=jo70ec"), {}},
        {"no section", with("PSect=single", "PSect="), {{9, E, "PSect= is empty"}}},
        {"a band by another name",
         with("PBand=144 MHz", "PBand=2m"),
         {{10, E, "PBand=\"2m\" is not a band designation"}}},
        {"a band without its blank",
         with("PBand=144 MHz", "PBand=144MHz"),
         {{10, E, "not a band designation"}}},
        {"no band", with("PBand=144 MHz", "PBand="), {{10, E, "PBand= is empty"}}},
        {"small letters and a point for the comma", with("PBand=144 MHz", "PBand=1.3 ghz"), {}},
        {"a band of the list the Czech robot knows", with("PBand=144 MHz", "PBand=3,4 GHz"), {}},
        {"a band the Czech robot does not know",
         with("PBand=144 MHz", "PBand=50 MHz"),
         {{10, W, "PBand=50 MHz: the Czech robot does not know this band"}}},
        {"power with its unit",
         with("SPowe=300", "SPowe=1,5 kW"),
         {{24, E,
           "SPowe=\"1,5 kW\" is not a number: the robot reads the leading number only, "
           "1,5 W"}}},
        {"power in words",
         with("SPowe=300", "SPowe=full"),
         {{24, E, "the robot reads no number from it"}}},
        {"power with two separators",
         with("SPowe=300", "SPowe=1.500,5"),
         {{24, E, "the leading number only, 1.500 W"}}},
        {"power with a decimal point", with("SPowe=300", "SPowe=0.5"), {}},
        {"power with its unit W",
         with("SPowe=300", "SPowe=300W"),
         {{24, W, "SPowe=\"300W\" carries its unit: the robot reads 300"}}},
        {"power, a blank and a small w",
         with("SPowe=300", "SPowe=1,5 w"),
         {{24, W, "SPowe=\"1,5 w\" carries its unit: the robot reads 1,5"}}},
        {"power, blanks and W", with("SPowe=300", "SPowe=25   W"), {{24, W, "reads 25"}}},
        {"power and a word",
         with("SPowe=300", "SPowe=300 Watt PEP"),
         {{24, E, "is not a number: the robot reads the leading number only, 300 W"}}},
        {"power with its unit twice",
         with("SPowe=300", "SPowe=300 W W"),
         {{24, E, "the leading number only, 300 W"}}},
        {"power and a blank", with("SPowe=300", "SPowe=300 "), {{24, E, "is not a number"}}},
        {"the unit alone", with("SPowe=300", "SPowe=W"), {{24, E, "reads no number from it"}}},
        {"power not given", with("SPowe=300", "SPowe="), {}},
        {"home BBS and e-mail",
         with("RHBBS=ok1abc", "RHBBS=OK0PPR;ok1abc"),
         {{20, W,
           "RHBBS= holds a \";\" or a blank: the robot takes the whole value as the "
           "e-mail address"}}},
        {"a count with a letter",
         with("CWWLs=;0;1", "CWWLs=12x;0;1"),
         {{30, E, "value 1 of CWWLs=, \"12x\", is not a number"}}},
        {"a multiplier in words",
         with("CQSOs=4;1", "CQSOs=4;one"),
         {{28, E, "value 2 of CQSOs=, \"one\""}}},
        {"a total score with a decimal point",
         with("CToSc=302", "CToSc=302.5"),
         {{36, E, "value 1 of CToSc="}}},
    });
}

TEST(EdiCheck, ClaimsOfTheHeaderAgainstTheRecords) {
    const auto with = [](const std::string& from, const std::string& to) {
        return damaged({{from, to}});
    };
    checkCases({
        {"the dupe counted",
         with("CQSOs=4;1", "CQSOs=5;1"),
         {{28, W,
           "CQSOs= claims 5 QSOs, the records hold 4 that are no dupes and have a full locator: "
           "the robot counts them itself"}}},
        {"a part of a locator is not counted",
         with(";JO70FN;51;", ";JO70;51;"),
         {{28, W, "claims 4 QSOs, the records hold 3"}, {42, E, "\"JO70\" is not a full locator"}}},
        {"a QSO without a locator is not counted",
         damaged({{";JO70FN;51;", ";;0;"}, {"CQSOP=302", "CQSOP=251"}}),
         {{28, W, "claims 4 QSOs, the records hold 3"}}},
        {"logged points of 0 are counted",
         damaged({{";JO70FN;51;", ";JO70FN;0;"}, {"CQSOP=302", "CQSOP=251"}}),
         {{42, W, "the record claims \"0\" points"}}},
        {"a locator in small letters is counted", with(";JO70FN;51;", ";jo70fn;51;"), {}},
        {"no count claimed", with("CQSOs=4;1", "CQSOs=;1"), {}},
        {"other points",
         with("CQSOP=302", "CQSOP=300"),
         {{29, W, "CQSOP= claims 300 points, the records' points add up to 302"}}},
        {"an ODX of other points",
         with("CODXC=DL0GTH;JO50VP;193", "CODXC=DL0GTH;JO50VP;194"),
         {{37, W,
           "CODXC=\"DL0GTH;JO50VP;194\" names no record with that call, locator and "
           "points"}}},
        {"an ODX that is only a dupe",
         with("CODXC=DL0GTH;JO50VP;193", "CODXC=OK1KPA;JO70IF;0"),
         {{37, W, "names no record"}}},
        {"an ODX in small letters", with("CODXC=DL0GTH;JO50VP;193", "CODXC=dl0gth;jo50vp;193"), {}},
        {"no ODX", with("CODXC=DL0GTH;JO50VP;193", "CODXC=;;"), {}},
    });
}

TEST(EdiCheck, Sections) {
    checkCases({
        {"no remarks section", damaged({{"[Remarks]\r\n", ""}}), {{0, W, "no [Remarks] line"}}},
        {"a count that differs",
         damaged({{"[QSORecords;5]", "[QSORecords;4]"}}),
         {{40, E, "[QSORecords;4] with 5 records after it: the robot refuses the file"}}},
        {"no count",
         damaged({{"[QSORecords;5]", "[QSORecords;]"}}),
         {{40, E, "\"[QSORecords;]\" is not [QSORecords;N] with N the number of records"}}},
        {"the section line in capitals",
         damaged({{"[QSORecords;5]", "[QSORECORDS;5]"}}),
         {{40, E, "is not [QSORecords;N]"}}},
        {"the section line twice",
         damaged({{"240706;1407", "[QSORecords;5]\r\n240706;1407"}}),
         {{43, E, "a second [QSORecords;N] line (the first is line 40)"}}},
        {"an end line", kClean + "[END;vhfedi]\r\n", {}},
        {"a line after the end line",
         kClean + "[END;vhfedi]\r\nthanks\r\n",
         {{47, E, "a line after the [END;...] line"}}},
        {"a section after the records",
         kClean + "[Remarks]\r\nmore\r\n",
         {{46, E, "\"[Remarks]\" after the records, where only an [END;...] line may stand"}}},
        {"no records section",
         joined(std::vector<std::string>(kCleanLines.begin(), kCleanLines.begin() + 39)),
         {{0, E, "no [QSORecords;N] line"},
          {3, E, "holds no day of a QSO"},
          {28, W, "the records hold 0"},
          {29, W, "add up to 0"},
          {37, W, "names no record"}}},
    });
}

// The OK1DOY record, line 42, changed.
std::string withRecord(const std::string& record) {
    // This record is neither the ODX nor part of the dupe pair, and it is not the sole QSO of its
    // day. Damage to it therefore leaves the other rules quiet, as long as its locator and its 51
    // points stay.
    return damaged({{"240706;1404;OK1DOY;1;59;002;59;011;;JO70FN;51;;;;", record}});
}

TEST(EdiCheck, RecordFields) {
    // The end of the text for faults that cost one record. Faults in the date or in the number of
    // fields end with the refusal of the whole file instead.
    const std::string dropped = ": the robot drops the record";
    checkCases({
        {"a separator too many",
         damaged({{";JO70IF;0;;;;D", ";JO70IF;0;;;;;D"}}),
         {{44, E, "the record has 16 fields (15 \";\"), not 15: the robot refuses the file"}}},
        {"an empty line among the records",
         damaged({{"240706;1404;OK1DOY", "\r\n240706;1404;OK1DOY"}}),
         {{40, E, "[QSORecords;5] with 6 records"}, {42, E, "1 field (0 \";\")"}}},
        {"blank month digits",
         withRecord("24  06;1404;OK1DOY;1;59;002;59;011;;JO70FN;51;;;;"),
         {{42, E, "the date \"24  06\" is not a real day YYMMDD: the robot refuses the file"}}},
        {"no such day",
         withRecord("240631;1404;OK1DOY;1;59;002;59;011;;JO70FN;51;;;;"),
         {{42, E, "the date \"240631\""}}},
        {"a four-digit year",
         withRecord("20240706;1404;OK1DOY;1;59;002;59;011;;JO70FN;51;;;;"),
         {{42, E, "the date \"20240706\""}}},
        {"an hour past 23",
         withRecord("240706;2404;OK1DOY;1;59;002;59;011;;JO70FN;51;;;;"),
         {{42, E, "the time \"2404\" is not HHMM from 0000 to 2359"}}},
        {"a time of three digits",
         withRecord("240706;959;OK1DOY;1;59;002;59;011;;JO70FN;51;;;;"),
         {{42, E, "the time \"959\""}}},
        {"a minute before midnight",
         withRecord("240706;2359;OK1DOY;1;59;002;59;011;;JO70FN;51;;;;"),
         {}},
        {"a blank in the call",
         withRecord("240706;1404;OK1 DOY;1;59;002;59;011;;JO70FN;51;;;;"),
         {{42, E, "the call \"OK1 DOY\" is not letters, digits and \"/\"" + dropped}}},
        {"no call",
         withRecord("240706;1404;;1;59;002;59;011;;JO70FN;51;;;;"),
         {{42, E, "the call \"\""}}},
        {"a call in small letters",
         withRecord("240706;1404;ok1doy/p;1;59;002;59;011;;JO70FN;51;;;;"),
         {}},
        {"a mode letter",
         withRecord("240706;1404;OK1DOY;S;59;002;59;011;;JO70FN;51;;;;"),
         {{42, E, "the mode code \"S\" is not one of 0 to 9" + dropped}}},
        {"no mode",
         withRecord("240706;1404;OK1DOY;;59;002;59;011;;JO70FN;51;;;;"),
         {{42, E, "the mode code \"\""}}},
        {"mode 9", withRecord("240706;1404;OK1DOY;9;59;002;59;011;;JO70FN;51;;;;"), {}},
        {"a report with a sign",
         withRecord("240706;1404;OK1DOY;1;5-9;002;59;011;;JO70FN;51;;;;"),
         {{42, E, "the sent report \"5-9\" is not digits with at most one letter at the end"}}},
        {"a report with two letters",
         withRecord("240706;1404;OK1DOY;1;59;002;59AS;011;;JO70FN;51;;;;"),
         {{42, E, "the received report \"59AS\""}}},
        {"reports with a letter and none",
         withRecord("240706;1404;OK1DOY;1;59A;002;;011;;JO70FN;51;;;;"),
         {}},
        {"no sent serial",
         withRecord("240706;1404;OK1DOY;1;59;;59;011;;JO70FN;51;;;;"),
         {{42, E, "the sent serial \"\" is not digits" + dropped}}},
        {"a received serial with a letter",
         withRecord("240706;1404;OK1DOY;1;59;002;59;01a;;JO70FN;51;;;;"),
         {{42, E, "the received serial \"01a\" is not digits"}}},
        {"no received serial and a serial past 999",
         withRecord("240706;1404;OK1DOY;1;59;1002;59;;;JO70FN;51;;;;"),
         {}},
        {"a received exchange in letters",
         withRecord("240706;1404;OK1DOY;1;59;002;59;011;AB;JO70FN;51;;;;"),
         {{42, E, "the received exchange \"AB\" is not digits" + dropped}}},
        {"a received exchange in digits",
         withRecord("240706;1404;OK1DOY;1;59;002;59;011;12;JO70FN;51;;;;"),
         {}},
        {"a part of a locator",
         damaged({{"CQSOs=4;1", "CQSOs=3;1"}, {";JO70FN;51;", ";JO70;51;"}}),
         {{42, E, "the received locator \"JO70\" is not a full locator" + dropped}}},
        {"a locator off the map",
         damaged({{"CQSOs=4;1", "CQSOs=3;1"}, {";JO70FN;51;", ";ZZ99ZZ;51;"}}),
         {{42, E, "\"ZZ99ZZ\" is not a full locator"}}},
        {"a locator in small letters",
         withRecord("240706;1404;OK1DOY;1;59;002;59;011;;jo70fn;51;;;;"),
         {}},
        {"a new locator field with a sign",
         withRecord("240706;1404;OK1DOY;1;59;002;59;011;;JO70FN;51;;J-O;;"),
         {{42, E, "the new locator field \"J-O\" holds more than letters and digits" + dropped}}},
        {"a dupe field with a sign",
         withRecord("240706;1404;OK1DOY;1;59;002;59;011;;JO70FN;51;;;;*"),
         {{42, E, "the dupe field \"*\" holds more than letters and digits"}}},
        {"a dupe field of another letter",
         withRecord("240706;1404;OK1DOY;1;59;002;59;011;;JO70FN;51;;;;X"),
         {{42, E, "the dupe field \"X\" is neither empty nor D"}}},
        {"letters and digits in the last fields",
         withRecord("240706;1404;OK1DOY;1;59;002;59;011;;JO70FN;51;N1;JO70;OK;"),
         {}},
    });
}

TEST(EdiCheck, PointsAndRepeats) {
    checkCases({
        {"points far from the distance",
         damaged({{";JO70FN;51;", ";JO70FN;60;"}, {"CQSOP=302", "CQSOP=311"}}),
         {{42, W,
           "the record claims \"60\" points, the distance from JO70EC to JO70FN gives 51: "
           "robots score every QSO again themselves"}}},
        {"points within 1 of the distance",
         damaged({{";JO70FN;51;", ";JO70FN;52;"}, {"CQSOP=302", "CQSOP=303"}}),
         {}},
        {"points from a locator in small letters",
         damaged({{";JO70FN;51;", ";jo70fn;50;"}, {"CQSOP=302", "CQSOP=301"}}),
         {}},
        {"points of no number",
         damaged({{";JO70FN;51;", ";JO70FN;51km;"}}),
         {{29, W, "add up to 251"}, {42, W, "the record claims \"51km\" points"}}},
        {"points without a locator",
         damaged({{"CQSOs=4;1", "CQSOs=3;1"}, {";JO70FN;51;", ";;51;"}}),
         {{42, W, "the record claims \"51\" points, a QSO without a locator scores 0"}}},
        {"the own square scores 1",
         damaged({{";JO70IG;30;", ";JO70EC;1;"}, {"CQSOP=302", "CQSOP=273"}}),
         {}},
        {"the own square claiming more",
         damaged({{";JO70IG;30;", ";JO70EC;5;"}, {"CQSOP=302", "CQSOP=277"}}),
         {{45, W, "the distance from JO70EC to JO70EC gives 1"}}},
        {"a dupe is not scored",
         damaged({{";JO70IF;0;;;;D", ";JO70IF;28;;;;D"}, {"CQSOP=302", "CQSOP=330"}}),
         {}},
        {"the same call again without the dupe mark",
         damaged({{"0512;OK1KPU;", "0512;OK1KPA;"}}),
         {{45, W, "OK1KPA again (first on line 41) without the dupe mark D"}}},
        {"the same call in small letters",
         damaged({{"0512;OK1KPU;", "0512;ok1kpa;"}}),
         {{45, W, "ok1kpa again (first on line 41)"}}},
        {"no points check without an own locator",
         damaged({{"PWWLo=JO70EC", "PWWLo="},
                  {";JO70FN;51;", ";JO70FN;600;"},
                  {"CQSOP=302", "CQSOP=851"}}),
         {{5, E, "PWWLo= is empty"}}},
    });
}

// The band designations the title page shows are those the check takes; three of them the
// Czech robot does not know.
TEST(EdiCheck, TakesEveryBandOfTheTitlePageTable) {
    // Ties the check to the title page's own table, so a band added there and unknown to the check
    // fails here without a new case being written.
    for (std::string_view row : bandTable().bands) {
        // The designation is what follows the first "=" of the row. It is copied into a string
        // because it is joined to "PBand=" below.
        const std::string designation(row.substr(row.find('=') + 1));
        // The blanks after "=" are dropped, as they would become part of the PBand= value. A row
        // with nothing but blanks there would make substr throw.
        const std::string band = designation.substr(designation.find_first_not_of(' '));
        const std::string file = damaged({{"PBand=144 MHz", "PBand=" + band}});
        const EdiCheck check = checkEdiFile("OK1ABC.edi", file);
        const bool unknownThere = band == "50 MHz" || band == "144 GHz" || band == "248 GHz";
        // A band the Czech robot does not know must cost a warning and never an error, so the two
        // counts are checked apart from each other.
        EXPECT_EQ(check.errors, 0u) << band;
        EXPECT_EQ(check.warnings, unknownThere ? 1u : 0u) << band;
    }
}

// The clean file's header and remarks with `count` records, each of its own call and the
// points of JO70IF, the header's claims matching them; `fault(i)` gives record i's mode code
// and time.
std::string withRecords(
    std::size_t count,
    const std::function<std::pair<std::string, std::string>(std::size_t)>& fault) {
    // The claims are worked out from the count, 28 points for each record: 10 records claim 10
    // QSOs and 280 points. The ODX claim is emptied because the DL0GTH record it names is cut away
    // below.
    std::string file = damaged({{"CQSOs=4;1", "CQSOs=" + std::to_string(count) + ";1"},
                                {"CQSOP=302", "CQSOP=" + std::to_string(28 * count)},
                                {"CODXC=DL0GTH;JO50VP;193", "CODXC=;;"}});
    file.resize(file.find("[QSORecords"));
    file += "[QSORecords;" + std::to_string(count) + "]\r\n";
    for (std::size_t i = 0; i < count; ++i) {
        const auto [mode, time] = fault(i);
        std::string call = "OK1";
        // Writes i in base 26 with the lowest digit first: 0 gives AAA, 1 gives BAA, 26 gives ABA.
        // The calls differ up to 26 * 26 * 26 = 17576 records; beyond that they would repeat and
        // bring warnings about calls met again.
        for (std::size_t rest = i, letters = 0; letters < 3; ++letters, rest /= 26) {
            call.push_back(static_cast<char>('A' + rest % 26));
        }
        file += "240706;" + time + ";" + call + ";" + mode + ";59;001;59;003;;JO70IF;28;;;;\r\n";
    }
    return file;
}

TEST(EdiCheck, ReportShowsTenFindingsOfAKind) {
    // The codes run S, T, U, S and so on. The findings then differ in their quoted value, and
    // kindOf takes quoted values out, so all of them must still fall into one kind.
    const auto badModes = [](std::size_t i) {
        return std::pair{std::string(1, static_cast<char>('S' + i % 3)), std::string("1402")};
    };
    const std::string mode = ": error: the mode code ";
    const std::string rest = " is not one of 0 to 9: the robot drops the record\n";
    std::string tenShown;
    for (std::size_t line = 41; line <= 50; ++line) {
        tenShown += "F:" + std::to_string(line) + mode + "\"" +
                    std::string(1, static_cast<char>('S' + (line - 41) % 3)) + "\"" + rest;
    }
    // Exactly ten of a kind are all shown, with no note. The eleventh is the first to be left out,
    // and the summary goes on counting the findings that are not shown.
    EXPECT_EQ(checkReport("F", checkEdiFile("F.edi", withRecords(10, badModes))),
              tenShown + "F: 10 QSOs, 10 errors, 0 warnings\n");
    EXPECT_EQ(checkReport("F", checkEdiFile("F.edi", withRecords(11, badModes))),
              tenShown +
                  "F: note: 1 more like line 50's, not shown\nF: 11 QSOs, 11 errors, 0 warnings\n");
    EXPECT_EQ(
        checkReport("F", checkEdiFile("F.edi", withRecords(400, badModes))),
        tenShown +
            "F: note: 390 more like line 50's, not shown\nF: 400 QSOs, 400 errors, 0 warnings\n");

    // Two kinds cut: their notes after the last finding, in the order of the kinds' first
    // findings, though the second kind's tenth comes first.
    const auto twoKinds = [](std::size_t i) {
        const bool badMode = i == 0 || i >= 20;
        const bool badTime = i >= 1 && i <= 11;
        return std::pair{std::string(badMode ? "S" : "1"), std::string(badTime ? "2460" : "1402")};
    };
    const std::string report = checkReport("F", checkEdiFile("F.edi", withRecords(32, twoKinds)));
    // Compares the report from its last shown finding to its end, which fixes the order of the two
    // notes and the total of 13 + 11 = 24 errors.
    EXPECT_EQ(report.substr(report.find("F:69:")), "F:69" + mode + "\"S\"" + rest +
                                                       "F: note: 3 more like line 69's, not shown\n"
                                                       "F: note: 1 more like line 51's, not shown\n"
                                                       "F: 32 QSOs, 24 errors, 0 warnings\n");
    EXPECT_EQ(report.find("F:70:"), std::string::npos);
    EXPECT_NE(report.find("F:51: error: the time \"2460\""), std::string::npos);
    EXPECT_EQ(report.find("F:52:"), std::string::npos);

    // A kind of the whole file: its note has no line to name.
    checking::Findings whole;
    for (int i = 0; i < 12; ++i) whole.warning(0, "the same");
    EdiCheck wholeCheck;
    std::move(whole).into(wholeCheck);
    const std::string wholeReport = checkReport("F", wholeCheck);
    EXPECT_EQ(wholeReport.substr(wholeReport.find("F: note")),
              "F: note: 2 more like the last one shown, not shown\nF: 0 QSOs, 0 errors, 12 "
              "warnings\n");
}

// Every value from the file, quoted or not, is shown at most 40 characters long.
TEST(EdiCheck, ValuesAreCutTo40Characters) {
    // 60 characters, all letters and digits, so the call itself is valid and the long value turns
    // up in the warning about a repeated call.
    const std::string call = "OK1" + std::string(57, 'A');
    const std::string cutCall = call.substr(0, 40) + "...";
    // Forty digits fill the shown part exactly, so whatever a case adds after them is hidden
    // behind the "...".
    const std::string zeros(40, '0');
    const std::string ones(40, '1');
    // The digits that make a value wrong are past the cut: the 47 digits of CQSOs= are worth 5 and
    // are shown as zeros. [QSORecords;N] with 42 digits is still read as the number 6, since it is
    // told as a count that differs from 5 and not as a line that is no [QSORecords;N].
    checkCases({
        {"a long call met again",
         damaged({{"1404;OK1DOY;", "1404;" + call + ";"}, {"0512;OK1KPU;", "0512;" + call + ";"}}),
         {{45, W, cutCall + " again (first on line 42)"}}},
        {"a claimed count of many digits",
         damaged({{"CQSOs=4;1", "CQSOs=" + zeros + "0000005;1"}}),
         {{28, W, "CQSOs= claims " + zeros + "... QSOs, the records hold 4"}}},
        {"claimed points of many digits",
         damaged({{"CQSOP=302", "CQSOP=" + zeros + "303"}}),
         {{29, W, "CQSOP= claims " + zeros + "... points"}}},
        {"a long power with its unit",
         damaged({{"SPowe=300", "SPowe=" + ones + "111W"}}),
         {{24, W, "SPowe=\"" + ones + "...\" carries its unit: the robot reads " + ones + "..."}}},
        {"a long power and a word",
         damaged({{"SPowe=300", "SPowe=" + ones + "111 Watt"}}),
         {{24, E, "the leading number only, " + ones + "... W"}}},
        {"a record count of many digits",
         damaged({{"[QSORecords;5]", "[QSORecords;" + zeros + "06]"}}),
         {{40, E, "[QSORecords;" + zeros + "...] with 5 records after it"}}},
    });
    // A megabyte of a value gives a finding of a short line, after the file's size.
    const EdiCheck check =
        checkEdiFile("OK1ABC.edi", damaged({{"CQSOs=4;1", "CQSOs=" + std::string(1 << 20, '7')}}));
    ASSERT_EQ(check.findings.size(), 2u);
    EXPECT_NE(check.findings[1].text.find("CQSOs= claims 7777"), std::string::npos);
    EXPECT_LT(check.findings[1].text.size(), 200u);
}

// Of one kind the first ten by line are kept, whatever order they are found in, and a line's
// findings keep the order they were found in.
TEST(EdiCheck, FindingsKeepTheFirstTenOfAKindByLine) {
    checking::Findings findings;
    // Added from the last line back to the first, the worst order for Findings::add: after the
    // first ten, each new finding goes to the front and pushes the latest line out. The column
    // number differs each time, but kindOf turns it into "#", so all 20 are one kind.
    for (std::size_t line = 30; line >= 11; --line) {
        findings.warning(line, "the same at column " + std::to_string(line));
    }
    // Two findings on one line, "b" before "a", so that an order by text could not pass for the
    // order they were found in. Neither holds a digit or a quote, so they are two kinds.
    findings.error(7, "b");
    findings.error(7, "a");
    findings.warning(0, "of the whole file");
    EdiCheck check;
    std::move(findings).into(check);
    ASSERT_EQ(check.findings.size(), 13u);
    EXPECT_EQ(check.findings[0].text, "of the whole file");
    EXPECT_EQ(check.findings[1].text, "b");
    EXPECT_EQ(check.findings[2].text, "a");
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(check.findings[3 + i].line, 11 + i);
    ASSERT_EQ(check.cutKinds.size(), 1u);
    EXPECT_EQ(check.cutKinds[0].notShown, 10u);
    EXPECT_EQ(check.cutKinds[0].lastShownLine, 20u);
    EXPECT_EQ(check.errors, 2u);
    EXPECT_EQ(check.warnings, 21u);
}

// A file name shows bytes 0 to 31 and 127 as \xNN in every line of the report, every other
// byte as it is, without quotes, never cut.
TEST(EdiCheck, FileNamesShowNoControlByte) {
    // Much longer than the 40 characters a value from the file is cut to; a file name must come
    // out whole.
    const std::string longName = std::string(300, 'x') + ".edi";
    // Each name is paired with the form it must be shown in. The one with a zero byte is given its
    // length of 9, since a string built from the literal alone would end at that byte. Bytes from
    // 128 up stay as they are, even where they are not valid UTF-8.
    const std::pair<std::string, std::string> names[] = {
        {"a\x1b[2J.edi", "a\\x1B[2J.edi"},
        {"new\nline\r\t.edi", "new\\x0Aline\\x0D\\x09.edi"},
        {std::string("nul\0\x7f.edi", 9), "nul\\x00\\x7F.edi"},
        {"P\xc5\x99\xc3\xadli\xc5\xa1 \"m\xc5\xaf\xc4\x8f\".edi",
         "P\xc5\x99\xc3\xadli\xc5\xa1 \"m\xc5\xaf\xc4\x8f\".edi"},
        {"\xff\x80.edi", "\xff\x80.edi"},
        {longName, longName},
    };
    checking::Findings findings;
    // Eleven of one kind give a report with all three forms of line that carry the name: findings,
    // a note and the summary.
    for (int i = 0; i < 11; ++i) findings.warning(3, "the same");
    EdiCheck check;
    std::move(findings).into(check);
    for (const auto& [name, shown] : names) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(findingLine(name, {12, E, "what"}), shown + ":12: error: what");
        EXPECT_EQ(checkSummary(name, check), shown + ": 0 QSOs, 0 errors, 11 warnings");
        std::string expected;
        for (int i = 0; i < 10; ++i) expected += shown + ":3: warning: the same\n";
        expected += shown + ": note: 1 more like line 3's, not shown\n" + shown +
                    ": 0 QSOs, 0 errors, 11 warnings\n";
        EXPECT_EQ(checkReport(name, check), expected);
    }
}

// A file over 64 MiB has one finding, of its size.
TEST(EdiCheck, TooLargeToCheck) {
    // Just above kLargestCheckedFile, which is 64 * 1024 * 1024 = 67108864 bytes. Only the size is
    // passed in, so nothing about the content or the name can be told.
    const EdiCheck check = tooLargeToCheck(70'000'000);
    EXPECT_EQ(checkReport("big.edi", check),
              "big.edi: error: too large to check: 70000000 bytes; the robots take at most 512 "
              "000\nbig.edi: 0 QSOs, 1 error, 0 warnings\n");
}

TEST(EdiCheck, LinesAndSummary) {
    EXPECT_EQ(findingLine("OK1ABC.edi", {12, E, "what"}), "OK1ABC.edi:12: error: what");
    EXPECT_EQ(findingLine("logs/x.LOG", {0, W, "what"}), "logs/x.LOG: warning: what");
    // Filled by hand with no findings in the list: the summary must take its numbers from the
    // counters, as the list holds no more than ten of a kind. The counts of 1 and 2 cover both the
    // singular and the plural.
    EdiCheck check;
    check.records = 1;
    check.errors = 1;
    check.warnings = 2;
    EXPECT_EQ(checkSummary("f", check), "f: 1 QSO, 1 error, 2 warnings");
    // Values are shown without the bytes a terminal would act on.
    const EdiCheck shown = checkEdiFile("f.edi", damaged({{"PBand=144 MHz", "PBand=\x1b[2J\xe9"}}));
    ASSERT_EQ(shown.findings.size(), 2u);
    EXPECT_NE(shown.findings[0].text.find("a control byte (code 27)"), std::string::npos);
    EXPECT_NE(shown.findings[1].text.find("PBand=\"\\x1B[2J\\xE9\""), std::string::npos);
}

}  // namespace
}  // namespace vhfedi
