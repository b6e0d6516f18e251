// The EDI file's name from the callsign, and the header lines that writeHeader builds from a
// working file on disk: defaults for empty values, joined values, values holding commas.
#include "edi/edi_header.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "edi/edi_writer.h"
#include "support/files.h"
#include "textfiles/channels.h"
#include "titlepage/catalogue.h"

namespace vhfedi {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// In ediFileName each "/" is judged by the characters gathered so far. For "XY/ABCDE/P" the first
// "/" finds "XY", shorter than three with text after it, so the name starts again; the second
// finds "ABCDE" and ends the loop. "XYZ/ABCDE" stops at once with "XYZ", and "XY/" keeps "XY"
// because nothing follows its "/".
TEST(EdiFile, TableOfCallsigns) {
    struct Case {
        const char* callsign;
        const char* file;
    } cases[] = {
        {"ABCDE", "ABCDE.edi"},
        {"ABCDE/P", "ABCDE.edi"},
        {"XY/ABCDE", "ABCDE.edi"},
        {"XY/ABCDE/P", "ABCDE.edi"},
        {"XYZ/ABCDE", "XYZ.edi"},
        {"X/Y/ABCDE", "ABCDE.edi"},
        {"XY/", "XY.edi"},
        {"X/Y", "Y.edi"},
        {"/ABCDE", "ABCDE.edi"},
        {"ABCDE/", "ABCDE.edi"},
        {"X/", "X.edi"},
        {"ok1abc", "ok1abc.edi"},
        // No name a listing shows: the log's name.
        {"", "pd2024.edi"},
        {"/", "pd2024.edi"},
        {"//", "pd2024.edi"},
        {"AB//", "pd2024.edi"},
        {".X", "pd2024.edi"},
        {"XY/.ABC", "pd2024.edi"},
        {"..", "pd2024.edi"},
        {"A.B", "A.B.edi"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ediFile(c.callsign, "pd2024"), c.file) << c.callsign;
        // A band run's file carries the band after the name, whichever name it is.
        const std::string file = c.file;
        // The expected name is cut before its four-character ending and rebuilt: "ABCDE.edi"
        // becomes "ABCDE-432.edi", and the fallback becomes "pd2024-432.edi". Every name in the
        // table must therefore end in ".edi".
        EXPECT_EQ(ediFile(c.callsign, "pd2024", "-432"),
                  file.substr(0, file.size() - 4) + "-432.edi")
            << c.callsign;
    }
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The search resumes two characters on, past both CR and LF. A lone LF does not end a line
    // here and stays inside it, so a writer that dropped the CR would fail the comparisons.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    // After a complete last line, start equals the size. An unfinished tail is reported here but
    // not returned; ASSERT cannot be used, as it needs a function returning void.
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

// The EDI file that writeHeader makes from a working file holding v1 to v48, with the given
// field lines replaced, and only the remarks marker after them.
std::vector<std::string> headerFrom(const std::map<int, std::string>& fieldLines) {
    // Declared before the channels and the writer, so it is destroyed after both of them.
    TempDir dir;
    std::string working;
    for (int field = 1; field <= kTitleValueCount; ++field) {
        // An empty replacement is still found by the lookup, so {20, ""} writes a blank line for
        // field 20 and not "v20".
        const auto it = fieldLines.find(field);
        working += (it != fieldLines.end() ? it->second : "v" + std::to_string(field)) + "\r\n";
    }
    // writeHeader reads 48 items for the header, then copies the remaining lines as they are. The
    // marker thus comes out right after the 36 key lines.
    writeFile("reg1test.dat", working + "[Remarks]\r\n");
    Channels channels;
    EdiWriter writer(channels);
    writer.writeHeader("OK1ABC.edi", "reg1test.dat");
    // writeHeader leaves the working file open, so it is closed separately. The EDI file was
    // opened for replacing, so it is put in place before it is read back by name.
    writer.closeWorkingFile();
    writer.putInPlace();
    return splitLines(readFile("OK1ABC.edi"));
}

TEST(EdiHeader, TableOfWorkingFiles) {
    struct Case {
        const char* why;
        std::map<int, std::string> fieldLines;
        std::map<int, std::string> keyLines;  // by key number, 1 to 36
    } cases[] = {
        {"every value present: no defaults",
         {},
         {{1, "TName=v1"},
          {2, "TDate=v2;v3"},
          {19, "RHBBS=v20;v21"},
          {26, "SAntH=v28;v29"},
          {27, "CQSOs=v30;v31"},
          {29, "CWWLs=v33;v34;v35"},
          {31, "CExcs=v37;v38;v39"},
          {34, "CDXCB=v44"},
          {36, "CODXC=v46;v47;v48"}}},
        {"no home BBS: RHBBS carries the e-mail address alone", {{20, ""}}, {{19, "RHBBS=v21"}}},
        {"neither home BBS nor e-mail", {{20, ""}, {21, ""}}, {{19, "RHBBS="}}},
        {"a home BBS without an e-mail address keeps its separator",
         {{21, ""}},
         {{19, "RHBBS=v20;"}}},
        {"fields 31 to 44 empty",
         {{31, ""},
          {32, ""},
          {33, ""},
          {34, ""},
          {35, ""},
          {36, ""},
          {37, ""},
          {38, ""},
          {39, ""},
          {40, ""},
          {41, ""},
          {42, ""},
          {43, ""},
          {44, ""}},
         {{27, "CQSOs=v30;1"},
          {28, "CQSOP="},
          {29, "CWWLs=;0;1"},
          {30, "CWWLB=0"},
          {31, "CExcs=0;0;1"},
          {32, "CExcB=0"},
          {33, "CDXCs=;0;1"},
          {34, "CDXCB=0"},
          {35, "CToSc=v45"}}},
        {"fields 46 to 48 empty", {{46, ""}, {47, ""}, {48, ""}}, {{36, "CODXC=;;"}}},
        {"fields 2 and 3 empty", {{2, ""}, {3, ""}}, {{1, "TName=v1"}, {2, "TDate=;"}}},
        {"a band with a comma, stored in quotes, comes back whole",
         {{10, "\"1,3 GHz\""}},
         {{9, "PBand=1,3 GHz"}, {10, "PClub=v11"}, {36, "CODXC=v46;v47;v48"}}},
        {"an address with a comma and leading blanks, in quotes",
         {{14, "\"  Hlavni 12, Praha\""}},
         {{13, "RAdr1=  Hlavni 12, Praha"}, {14, "RAdr2=v15"}}},
        {"an unquoted comma splits a value and shifts the rest",
         {{1, "x,y"}},
         {{1, "TName=x"}, {2, "TDate=y;v2"}, {36, "CODXC=v45;v46;v47"}}},
    };
    for (const auto& c : cases) {
        const auto lines = headerFrom(c.fieldLines);
        // One format line, 36 key lines and the remarks marker make 38. The unquoted comma gives
        // 49 items, so "v48" is left over and copied ahead of the marker, making 39; hence "at
        // least". Stopping here also keeps the indexing below within the lines.
        ASSERT_GE(lines.size(), 38u) << c.why;
        EXPECT_EQ(lines.front(), "[REG1TEST;1]") << c.why;
        // The format line takes index 0, so a key number is also the index of its line.
        for (const auto& [key, line] : c.keyLines) EXPECT_EQ(lines[key], line) << c.why;
    }
}

}  // namespace
}  // namespace vhfedi
