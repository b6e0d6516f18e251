// Value lines of the working file read back with readItem, and the backup copy.
#include "titlepage/working_file.h"

#include <gtest/gtest.h>

#include "support/files.h"

namespace vhfedi {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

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

TEST(WorkingFileValueLine, EveryValueKeptWholeComesBackAsOneItem) {
    const std::string values[] = {
        "OK1ABC", "", "1,3 GHz", " , ", "  lead", "trail  ", "a\"b", "x\fy", "[Remarks]", "\x7e",
    };
    TempDir dir;
    Channels channels;
    channels.openForOutput(WorkingFile::kName, WorkingFile::kChannel);
    for (const auto& value : values) {
        ASSERT_TRUE(WorkingFile::keepsWhole(value)) << value;
        channels.output(WorkingFile::kChannel).printLine(WorkingFile::valueLine(value));
    }
    channels.closeAll();
    channels.openForInput(WorkingFile::kName, WorkingFile::kChannel);
    for (const auto& value : values) EXPECT_EQ(channels.readItem(WorkingFile::kChannel), value);
    EXPECT_TRUE(channels.atEnd(WorkingFile::kChannel));
}

TEST(WorkingFileValueLine, ValuesNoLineCanGiveBackWhole) {
    for (const char* value : {"\"x", "\"", "a,\"b", " a\"b", "a\"b ", "a\nb", "a\rb"}) {
        EXPECT_FALSE(WorkingFile::keepsWhole(value)) << value;
    }
}

TEST(WorkingFileBackup, EveryItemBecomesOneLineAndQuotedValuesStayWhole) {
    TempDir dir;
    writeFile(WorkingFile::kName,
              "x,y\r\nplain value\r\n\"1,3 GHz\"\r\n   lead\r\n\r\n\" keep \"\r\n\"a\"b\r\n"
              "[Remarks]\r\nfirst, second\r\n");
    Channels channels;
    channels.openForInput(WorkingFile::kName, WorkingFile::kChannel);
    channels.openForOutput(WorkingFile::kBackupName, WorkingFile::kBackupChannel);
    WorkingFile::copyToBackup(channels);
    channels.closeAll();
    EXPECT_EQ(readFile(WorkingFile::kBackupName),
              "x\r\ny\r\nplain value\r\n\"1,3 GHz\"\r\nlead\r\n\r\n\" keep \"\r\na\r\n"
              "[Remarks]\r\nfirst\r\nsecond\r\n");
}

}  // namespace
}  // namespace vhfedi
