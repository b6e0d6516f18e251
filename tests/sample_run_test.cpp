// The built binary run through the piped console: the bundled sample, and the ways a run ends
// early.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "support/files.h"

namespace vhfedi {
namespace {

namespace fs = std::filesystem;
using testing::filesIn;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

const fs::path kSource = VHFEDI_SOURCE_DIR;

struct Result {
    int status;
    std::string screen;  // the transcript on stdout
    std::string errors;  // stderr
};

// Runs the binary in the current folder with the keys on stdin; the transcript and stderr are
// kept outside the folder.
Result runBinary(const std::string& keys, const TempDir& outside) {
    writeFile(outside.path() / "keys", keys);
    const std::string command =
        "'" + std::string(VHFEDI_BINARY) + "' < '" + (outside.path() / "keys").string() + "' > '" +
        (outside.path() / "out").string() + "' 2> '" + (outside.path() / "err").string() + "'";
    const int raw = std::system(command.c_str());
    Result result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(outside.path() / "out"),
                  readFile(outside.path() / "err")};
    return result;
}

TEST(SampleRun, WritesTheExpectedFiles) {
    TempDir outside;
    TempDir dir;
    fs::copy_file(kSource / "examples" / "sample.dat", dir.path() / "sample.dat");
    const Result result = runBinary(readFile(kSource / "examples" / "sample.keys"), outside);

    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(filesIn(dir.path()),
              (std::set<std::string>{"sample.dat", "sample.log", "sample.asc", "sample.abc",
                                     "reg1test.dat", "OK1ABC.LOG"}));
    const fs::path expected = kSource / "tests" / "data" / "sample";
    EXPECT_EQ(readFile("sample.log"), readFile(expected / "expected.log"));
    EXPECT_EQ(readFile("sample.asc"), readFile(expected / "expected.asc"));
    EXPECT_EQ(readFile("sample.abc"), readFile(expected / "expected.abc"));
    EXPECT_EQ(readFile("reg1test.dat"), readFile(expected / "expected.reg1test.dat"));
    EXPECT_EQ(readFile("OK1ABC.LOG"), readFile(expected / "expected.edi"));
    EXPECT_NE(result.screen.find("konvertuje se qso"), std::string::npos);
    EXPECT_NE(result.screen.find("soubor neni k dispozici, nebo byl zadan nespravny nazev.\n"
                                 "[REG1TEST;1]\nNAZEV ZAVODU? "),
              std::string::npos);
    EXPECT_NE(result.screen.find("KOMENTAR USPESNE VYTVOREN\n"
                                 "TITULNI LIST VE FORMATU EDI USPESNE VYTVOREN\n"
                                 "DENIK ZE ZAVODU USPESNE PREVEDEN DO FORMATU EDI\n"),
              std::string::npos)
        << result.screen;
}

TEST(SampleRun, MissingLogGivesTheFatalReport) {
    for (const char* keysAfter : {"", "x"}) {  // the key of the report, or the input ended there
        TempDir outside;
        TempDir dir;
        const Result result = runBinary(std::string("nosuchlog\rJO70AA\rAA") + keysAfter, outside);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.screen.find("\nFile not found\nHit any key to return to system\n"),
                  std::string::npos)
            << result.screen;
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }
}

TEST(SampleRun, InputEndingInTheDialogueEndsTheRun) {
    TempDir outside;
    TempDir dir;
    const Result result = runBinary("sample\r", outside);
    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.errors.find("standard input ended"), std::string::npos) << result.errors;
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(SampleRun, FileThatCannotBeClosedFailsTheRun) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempDir outside;
    TempDir dir;
    fs::copy_file(kSource / "examples" / "sample.dat", dir.path() / "sample.dat");
    // The exchange file stays open after the conversion; its buffered lines fail when the title
    // page stage closes it, before the title page handles errors.
    fs::create_symlink("/dev/full", dir.path() / "sample.asc");
    const Result result = runBinary(readFile(kSource / "examples" / "sample.keys"), outside);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.screen.find("\nDisk full\nHit any key to return to system\n"),
              std::string::npos)
        << result.screen;
    EXPECT_FALSE(fs::exists("reg1test.dat"));
    EXPECT_EQ(readFile("sample.log"), readFile(kSource / "tests/data/sample/expected.log"));
}

}  // namespace
}  // namespace vhfedi
