// vhfedi --check FILE... through the built binary: the findings and summaries on stdout, a file
// that cannot be read on stderr, the exit status, and the files left as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/binary_run.h"
#include "support/files.h"

namespace vhfedi {
namespace {

namespace fs = std::filesystem;
using testing::dataFile;
using testing::filesIn;
using testing::readFile;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

RunResult check(const std::vector<std::string>& arguments,
                testing::RunOptions options = testing::RunOptions()) {
    options.arguments = {"--check"};
    options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
    return testing::runBinary("", options);
}

// The text with every `from` replaced by `to`.
std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The sample's EDI file: no error, and what a robot would score differently; its CQSOs= claims
// the valid QSOs that the records hold.
const std::string kSampleFindings =
    "sample.edi:59: warning: OK1DOY again (first on line 42) without the dupe mark D: the robot "
    "scores the repeat by the contest's rules, often 0\n"
    "sample.edi:92: warning: OK1KRA/P again (first on line 49) without the dupe mark D: the "
    "robot scores the repeat by the contest's rules, often 0\n"
    "sample.edi: 62 QSOs, 0 errors, 2 warnings\n";

const std::string kBrokenFindings =
    "broken.edi:9: error: PSect= is empty: the robot cannot place the log in a section\n"
    "broken.edi:24: error: SPowe=\"1,5 kW\" is not a number: the robot reads the leading number "
    "only, 1,5 W\n"
    "broken.edi:28: warning: CQSOs= claims 61 QSOs, the records hold 60 that are no dupes and "
    "have a full locator: the robot counts them itself\n"
    "broken.edi:41: error: the date \"24  06\" is not a real day YYMMDD: the robot refuses the "
    "file\n"
    "broken.edi:43: error: the received locator \"JO70\" is not a full locator: the robot drops "
    "the record\n"
    "broken.edi:59: warning: OK1DOY again (first on line 42) without the dupe mark D: the robot "
    "scores the repeat by the contest's rules, often 0\n"
    "broken.edi:92: warning: OK1KRA/P again (first on line 49) without the dupe mark D: the "
    "robot scores the repeat by the contest's rules, often 0\n"
    "broken.edi:102: error: the line has no line end, not CR LF: the robot reads lines up to CR "
    "LF and may misread this one and the next\n"
    "broken.edi: 62 QSOs, 5 errors, 3 warnings\n";

// The sample's EDI file with LF line ends: one finding for them all.
const std::string kLfFindings =
    "lf.edi:1: error: all 102 lines end with LF alone, not CR LF: the robot reads lines up to CR "
    "LF and may misread every one\n"
    "lf.edi:59: warning: OK1DOY again (first on line 42) without the dupe mark D: the robot "
    "scores the repeat by the contest's rules, often 0\n"
    "lf.edi:92: warning: OK1KRA/P again (first on line 49) without the dupe mark D: the "
    "robot scores the repeat by the contest's rules, often 0\n"
    "lf.edi: 62 QSOs, 1 error, 2 warnings\n";

class CheckCommand : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string sample = dataFile("sample/expected.edi");
        writeFile("sample.edi", sample);
        std::string broken = sample;
        for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
                 {"PSect=single", "PSect="},
                 {"SPowe=300", "SPowe=1,5 kW"},
                 {"240706;1402;OK1KPA", "24  06;1402;OK1KPA"},
                 {";JO50VP;193;", ";JO70;193;"},
             }) {
            broken.replace(broken.find(from), from.size(), to);
        }
        broken.resize(broken.size() - 2);  // the last line without its CR LF
        writeFile("broken.edi", broken);
        std::string lf = sample;
        std::erase(lf, '\r');
        writeFile("lf.edi", lf);
        writeFile("empty.edi", "");
        fs::create_directory("folder.edi");
        fs::create_symlink("/dev/zero", "device.edi");
    }

    // As a member it exists before SetUp runs and outlives the test body, so the relative names
    // above and in the tests stay in this folder.
    TempDir dir_;
};

TEST_F(CheckCommand, FindingsSummariesAndStatus) {
    struct Case {
        std::vector<std::string> files;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {{"sample.edi"}, 0, kSampleFindings, ""},
        {{"broken.edi"}, 1, kBrokenFindings, ""},
        {{"sample.edi", "broken.edi"}, 1, kSampleFindings + kBrokenFindings, ""},
        {{"lf.edi"}, 1, kLfFindings, ""},
        {{"empty.edi"},
         1,
         "empty.edi: error: not an EDI file: it is empty\nempty.edi: 0 QSOs, 1 error, 0 warnings\n",
         ""},
        {{"missing.edi"}, 66, "", "vhfedi: cannot read missing.edi: No such file or directory\n"},
        {{"folder.edi"}, 66, "", "vhfedi: cannot read folder.edi: Is a directory\n"},
        // A device would be read without end.
        {{"device.edi"}, 66, "", "vhfedi: cannot read device.edi: Not a plain file\n"},
        // A file that cannot be read outweighs a file with errors, and the others are checked.
        {{"broken.edi", "missing.edi", "sample.edi"},
         66,
         kBrokenFindings + kSampleFindings,
         "vhfedi: cannot read missing.edi: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.front() + (c.files.size() > 1 ? " ..." : ""));
        const RunResult result = check(c.files);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.screen, c.out);
        EXPECT_EQ(result.errors, c.err);
    }
}

// A file over 64 MiB is not read, however it begins: its one error names its size; the next
// file is checked. Sparse files, so that nothing is written to the disk.
TEST_F(CheckCommand, FileOver64MiBIsNotRead) {
    constexpr std::uintmax_t kLimit = 64 * 1024 * 1024;
    for (const std::uintmax_t size : {kLimit, kLimit + 1, std::uintmax_t{70'000'000}}) {
        SCOPED_TRACE(size);
        { std::ofstream("big.edi", std::ios::binary) << "[REG1TEST;1]\r\n"; }
        fs::resize_file("big.edi", size);
        const RunResult result = check({"big.edi", "sample.edi"});
        const std::string told =
            size > kLimit ? "big.edi: error: too large to check: " + std::to_string(size) +
                                " bytes; the robots take at most 512 000\n"
                                "big.edi: 0 QSOs, 1 error, 0 warnings\n"
                          : "big.edi: error: the file has 67108864 bytes: the upload form "
                            "refuses a file over 500 KB (512000 bytes)\n";
        EXPECT_EQ(result.screen.substr(0, told.size()), told);
        EXPECT_TRUE(result.screen.ends_with(kSampleFindings)) << result.screen;
        EXPECT_EQ(result.errors, "");
        EXPECT_EQ(result.status, 1);
    }
}

// A file the memory cannot hold is told on stderr, without a summary; the files before and
// after it are checked, and the run ends as for a file that cannot be read.
TEST_F(CheckCommand, OutOfMemoryOnOneFileIsToldAndTheOthersAreChecked) {
    if (!testing::memoryLimitHolds()) GTEST_SKIP() << "no memory limit under AddressSanitizer";
    { std::ofstream("big.edi", std::ios::binary) << "[REG1TEST;1]\r\n"; }
    fs::resize_file("big.edi", 60'000'000);
    testing::RunOptions options;
    options.memoryLimit = std::size_t{40} << 20;
    const RunResult result = check({"sample.edi", "big.edi", "broken.edi"}, options);
    EXPECT_EQ(result.screen, kSampleFindings + kBrokenFindings);
    EXPECT_EQ(result.errors, "vhfedi: cannot check big.edi: out of memory\n");
    EXPECT_EQ(result.status, 66);
}

// A name's control bytes show as \xNN in every line, its UTF-8 as it is; stderr masks them as
// it masks every name.
TEST_F(CheckCommand, NamesShowTheirControlBytesEscaped) {
    const std::string name = "a\x1b[2J\xc3\xa9\x7f.edi";
    fs::copy_file("sample.edi", name);
    const RunResult result = check({name, "x\x1b" + name});
    EXPECT_EQ(result.screen,
              replacedAll(kSampleFindings, "sample.edi", "a\\x1B[2J\xc3\xa9\\x7F.edi"));
    EXPECT_EQ(result.errors,
              "vhfedi: cannot read x?a?[2J\xc3\xa9?.edi: No such file or directory\n");
    EXPECT_EQ(result.status, 66);
}

TEST_F(CheckCommand, WithoutAFileOrWithAnOptionAfterItIsABadArgument) {
    for (const auto& [arguments, misused] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{}, "--check"},
             {{"sample.edi", "--help"}, "--help"},
             {{"-"}, "-"},
         }) {
        const RunResult result = check(arguments);
        EXPECT_EQ(result.status, 64);
        EXPECT_EQ(result.screen, "");
        EXPECT_EQ(result.errors, "vhfedi: bad argument: " + misused + "\nTry 'vhfedi --help'.\n");
    }
}

TEST_F(CheckCommand, ChangesNoFile) {
    // Taken before the run, as a rewrite with the same bytes would show in the time alone.
    const auto before = fs::last_write_time("broken.edi");
    const std::string bytes = readFile("broken.edi");
    const std::set<std::string> files = filesIn(".");
    // Status 1 also proves that the files were really read and checked: a refused command line
    // would give 64 and an unreadable file 66.
    EXPECT_EQ(check({"broken.edi", "sample.edi"}).status, 1);
    EXPECT_EQ(readFile("broken.edi"), bytes);
    EXPECT_EQ(fs::last_write_time("broken.edi"), before);
    // Comparing the names catches a file the run added or removed.
    EXPECT_EQ(filesIn("."), files);
}

}  // namespace
}  // namespace vhfedi
