// Value lines of the working file read back with readItem, and the backup after a short run.
#include "titlepage/working_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/files.h"

namespace vhfedi {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// Covers both sides of the quoting rule: a comma or a blank at either end brings quotes, while an
// inner double quote, a form feed or an empty value leaves the line as it is.
TEST(WorkingFileValueLine, OnlyValuesThatReadItemWouldCutAreQuoted) {
    struct Case {
        const char* value;
        const char* line;
    } cases[] = {
        {"144 MHz", "144 MHz"},     {"", ""},
        {"a\"b", "a\"b"},           {"x\fy", "x\fy"},
        {"1,3 GHz", "\"1,3 GHz\""}, {"Hlavni 12, Praha 4", "\"Hlavni 12, Praha 4\""},
        {"  lead", "\"  lead\""},   {"trail ", "\"trail \""},
    };
    for (const auto& c : cases) EXPECT_EQ(WorkingFile::valueLine(c.value), c.line) << c.value;
}

// Round trip through a real file: all values are written first, one per line, then read back in
// the same order. A value cut in two would shift the items after it, so the later comparisons
// would fail too.
TEST(WorkingFileValueLine, EveryValueKeptWholeComesBackAsOneItem) {
    // The list mixes bare and quoted lines. " , " needs quotes for three reasons at once, and
    // "[Remarks]" shows that the marker text is an ordinary item when it stands as a value.
    const std::string values[] = {
        "OK1ABC", "", "1,3 GHz", " , ", "  lead", "trail  ", "a\"b", "x\fy", "[Remarks]", "\x7e",
    };
    TempDir dir;
    Channels channels;
    channels.openForOutput(WorkingFile::kName, WorkingFile::kChannel);
    for (const auto& value : values) {
        // keepsWhole has to agree with the round trip, so a value it refuses ends the test before
        // anything is read.
        ASSERT_TRUE(WorkingFile::keepsWhole(value)) << value;
        channels.output(WorkingFile::kChannel).printLine(WorkingFile::valueLine(value));
    }
    // The same channel is opened again for input below, so the output has to be closed first.
    channels.closeAll();
    channels.openForInput(WorkingFile::kName, WorkingFile::kChannel);
    for (const auto& value : values) EXPECT_EQ(channels.readItem(WorkingFile::kChannel), value);
    // Nothing may be left over: a surplus item would mean that some value took more than one.
    EXPECT_TRUE(channels.atEnd(WorkingFile::kChannel));
}

TEST(WorkingFileValueLine, ValuesNoLineCanGiveBackWhole) {
    // The first two start with a double quote, the next three need quotes and hold one, and the
    // last two hold a line end.
    for (const char* value : {"\"x", "\"", "a,\"b", " a\"b", "a\"b ", "a\nb", "a\rb"}) {
        EXPECT_FALSE(WorkingFile::keepsWhole(value)) << value;
    }
}

// A short working file's lines, then the old backup from the line after them: the line ends of
// both as they are, whichever of CR LF, LF and a lone CR they are.
TEST(WorkingFileBackup, AfterAShortRunTheShortFileThenTheRestOfTheOldBackup) {
    // Six lines with mixed ends. After a three-line working file the rest starts at offset 10 (4 +
    // 3 + 3), at "o4"; seven lines go past the end and take nothing from here.
    const std::string old = "o1\r\no2\no3\ro4\r\n[Remarks]\r\nr, 1\r\n";
    struct Case {
        const char* name;
        std::string working;
        std::optional<std::string> backup;
    } cases[] = {
        {"no line: the old backup stays", "", std::nullopt},
        {"Ctrl-Z first: no line either", "\x1aw1\r\n", std::nullopt},
        {"one line", "w1\r\n", "w1\r\no2\no3\ro4\r\n[Remarks]\r\nr, 1\r\n"},
        {"three lines, LF and lone CR ends counted", "w1\nw2\rw3\r\n",
         "w1\nw2\rw3\r\no4\r\n[Remarks]\r\nr, 1\r\n"},
        {"the missing last line end is added", "w1\r\nw2",
         "w1\r\nw2\r\no3\ro4\r\n[Remarks]\r\nr, 1\r\n"},
        {"an empty line counts", "\r\n\r\n", "\r\n\r\no3\ro4\r\n[Remarks]\r\nr, 1\r\n"},
        {"Ctrl-Z ends the working file", "w1\r\nw2\x1a w3\r\n",
         "w1\r\nw2\r\no3\ro4\r\n[Remarks]\r\nr, 1\r\n"},
        {"more lines than the backup has", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n",
         "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n"},
    };
    for (const auto& c : cases) {
        // Comparing optionals keeps "no backup to write" apart from an empty backup text.
        EXPECT_EQ(WorkingFile::backupAfterShortRun(c.working, old), c.backup) << c.name;
    }
}

// The remarks are what follows the first line reading exactly the marker, whatever its line end.
TEST(WorkingFileRemarks, TheBytesAfterTheFirstMarkerLine) {
    struct Case {
        const char* name;
        std::string page;
        std::string remarks;
    } cases[] = {
        {"no marker", "v1\r\nv2\r\n", ""},
        {"the marker last", "v1\r\n[Remarks]\r\n", ""},
        {"the marker without its line end", "v1\r\n[Remarks]", ""},
        {"remarks, byte for byte", "v1\r\n[Remarks]\r\na, b\nc\r\nd", "a, b\nc\r\nd"},
        {"a marker ended by LF", "v1\n[Remarks]\nr\n", "r\n"},
        {"a marker ended by a lone CR", "v1\r[Remarks]\rr\r", "r\r"},
        {"the first marker counts", "[Remarks]\r\n[Remarks]\r\nr\r\n", "[Remarks]\r\nr\r\n"},
        {"a line that only holds the marker is none", "v1\r\n [Remarks]\r\n[Remarks] \r\nr", ""},
        {"nor is the marker inside a line", "v1[Remarks]\r\nr\r\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WorkingFile::remarksOf(c.page), c.remarks) << c.name;
}

TEST(WorkingFileRemarks, LinesAsReadLineGivesThem) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(WorkingFile::linesOf(""), Lines{});
    EXPECT_EQ(WorkingFile::linesOf("a, b\r\nc\nd\re"), (Lines{"a, b", "c", "d", "e"}));
    EXPECT_EQ(WorkingFile::linesOf("\r\n\r\nx\r\n"), (Lines{"", "", "x"}));
    EXPECT_EQ(WorkingFile::linesOf("a\r\nb\x1a c\r\n"), (Lines{"a", "b"}));
}

// A band's first title page starts from the page changed last among reg1test.dat and every
// reg1test-*.dat, copied byte for byte; the page copied stays as it is.
TEST(BandPageStart, FromTheNewestPage) {
    namespace fs = std::filesystem;
    const WorkingFileNames band432{"reg1test-432.dat", "reg1test-432.bak", true};
    // Each page's bytes name it; `age` is how many seconds before now it was changed.
    struct Page {
        const char* name;
        int age;
    };
    struct Case {
        const char* why;
        std::vector<Page> pages;
        const char* copied;  // the page reg1test-432.dat is then a copy of; none when null
    } cases[] = {
        {"no page", {}, nullptr},
        {"reg1test.dat only", {{"reg1test.dat", 10}}, "reg1test.dat"},
        {"reg1test.dat older than a band page",
         {{"reg1test.dat", 20}, {"reg1test-144.dat", 10}},
         "reg1test-144.dat"},
        {"reg1test.dat newer than a band page",
         {{"reg1test.dat", 10}, {"reg1test-144.dat", 20}},
         "reg1test.dat"},
        {"two band pages", {{"reg1test-1GH.dat", 30}, {"reg1test-144.dat", 5}}, "reg1test-144.dat"},
        {"the same time: the first name in byte order",
         {{"reg1test.dat", 10}, {"reg1test-144.dat", 10}},
         "reg1test-144.dat"},
        {"the band's own page is there: nothing copied",
         {{"reg1test-432.dat", 30}, {"reg1test-144.dat", 5}},
         nullptr},
        {"other files are no pages",
         {{"reg1test.bak", 1},
          {"reg1test-144.bak", 1},
          {"reg1test-144.dat.tmp", 1},
          {"xreg1test-2.dat", 1},
          {"reg1test-50.dat", 40}},
         "reg1test-50.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        const auto now = fs::file_time_type::clock::now();
        for (const Page& page : c.pages) {
            // CR LF, a comma, a Ctrl-Z and a missing last line end: the copy is the page's bytes.
            writeFile(page.name, std::string("page ") + page.name + "\r\nx, y\n\x1a\r");
            fs::last_write_time(page.name, now - std::chrono::seconds(page.age));
        }
        std::map<std::string, std::string> before;
        for (const Page& page : c.pages) before[page.name] = readFile(page.name);
        startFromAnotherPage(band432, systemDisk());
        for (const Page& page : c.pages) EXPECT_EQ(readFile(page.name), before[page.name]);
        const bool own = std::any_of(c.pages.begin(), c.pages.end(),
                                     [&](const Page& page) { return band432.page == page.name; });
        if (c.copied != nullptr) {
            EXPECT_EQ(readFile(band432.page), before[c.copied]);
        } else {
            EXPECT_EQ(fs::exists(band432.page), own);
        }
        EXPECT_FALSE(fs::exists("reg1test-432.dat.tmp"));
        EXPECT_FALSE(fs::exists(band432.backup));
    }
    // A run without a band starts no page from another.
    TempDir dir;
    writeFile("reg1test-144.dat", "page\r\n");
    startFromAnotherPage(WorkingFileNames{}, systemDisk());
    EXPECT_FALSE(fs::exists(WorkingFile::kName));
}

TEST(BandPageStart, NewestToTheNanosecondTiesByName) {
    using std::chrono::nanoseconds;
    const std::filesystem::file_time_type t{};
    EXPECT_EQ(newestPage({}), std::nullopt);
    EXPECT_EQ(newestPage({{"reg1test.dat", t}, {"reg1test-144.dat", t + nanoseconds(1)}}),
              "reg1test-144.dat");
    EXPECT_EQ(newestPage({{"reg1test-144.dat", t + nanoseconds(1)}, {"reg1test.dat", t}}),
              "reg1test-144.dat");
    // Byte order: '-' (45) before '.' (46), digits before letters.
    EXPECT_EQ(newestPage({{"reg1test.dat", t}, {"reg1test-144.dat", t}}), "reg1test-144.dat");
    EXPECT_EQ(newestPage({{"reg1test-1GH.dat", t}, {"reg1test-144.dat", t}}), "reg1test-144.dat");
}

}  // namespace
}  // namespace vhfedi
