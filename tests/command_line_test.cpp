// The built binary's command line and its line on stderr: --help, -h and --version answer on
// stdout without starting the dialogue, any other argument is a misuse, and a run that ends with
// the fatal report or the general message names the file and the reason on stderr, once.
#include "run/command_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/binary_run.h"
#include "support/files.h"

namespace vhfedi {
namespace {

namespace fs = std::filesystem;
using testing::filesIn;
using testing::kSourceDir;
using testing::readFile;
using testing::RunOptions;
using testing::RunResult;
using testing::sampleKeys;
using testing::TempDir;
using testing::writeFile;

// Runs the binary in the current folder with the arguments and the keys on stdin.
RunResult runBinary(const std::vector<std::string>& arguments, const std::string& keys) {
    RunOptions options;
    options.arguments = arguments;
    return testing::runBinary(keys, options);
}

// What stderr says of a bad argument: the argument, and where the usage is.
std::string badArgument(const std::string& shown) {
    return "vhfedi: bad argument: " + shown + "\nTry 'vhfedi --help'.\n";
}

std::string cannotRead(const std::string& file) {
    return "vhfedi: cannot read " + file + ": No such file or directory\n";
}

TEST(CommandLineRun, AnswersWithoutStartingTheDialogue) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {{"--help"}, 0, usageText(), ""},
        {{"-h"}, 0, usageText(), ""},
        {{"--version"}, 0, "vhfedi 2.0\n", ""},
        {{"-x"}, 64, "", badArgument("-x")},
        {{"sample"}, 64, "", badArgument("sample")},
        {{"--help", "--version"}, 64, "", badArgument("--version")},
        {{"--check"}, 64, "", badArgument("--check")},
        {{"--check", "a.edi", "-x"}, 64, "", badArgument("-x")},
        // Control bytes of the argument do not reach the terminal.
        {{std::string("\x1b[2J\x01\x7f\x80x", 8)}, 64, "", badArgument("?[2J??\x80x")},
        // "--" ends --check's options, and must name a file.
        {{"--check", "--", "-x.edi"}, 66, "", cannotRead("-x.edi")},
        {{"--check", "a.edi", "--", "-b.edi"}, 66, "", cannotRead("a.edi") + cannotRead("-b.edi")},
        {{"--check", "--", "--"}, 66, "", cannotRead("--")},
        // An empty name is shown as one.
        {{"--check", ""}, 66, "", cannotRead("''")},
        {{"--check", "", "a.edi"}, 66, "", cannotRead("''") + cannotRead("a.edi")},
        {{"--check", "--"}, 64, "", badArgument("--")},
        {{"--check", "a.edi", "--"}, 64, "", badArgument("--")},
        {{"--"}, 64, "", badArgument("--")},
        {{"--", "--check", "a.edi"}, 64, "", badArgument("--")},
        {{"--help", "--"}, 64, "", badArgument("--")},
        // A band run is exactly --band BAND.
        {{"--band"}, 64, "", badArgument("--band")},
        {{"--band", "14-4"}, 64, "", badArgument("14-4")},
        {{"--band=144"}, 64, "", badArgument("--band=144")},
        {{"--band", "144", "--band", "432"}, 64, "", badArgument("--band")},
        {{"--band", "144", "--check", "a.edi"}, 64, "", badArgument("--check")},
        {{"--check", "a.edi", "--band", "144"}, 64, "", badArgument("--band")},
        {{"x", "--band", "144"}, 64, "", badArgument("x")},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& argument : c.arguments) trace += argument + ' ';
        SCOPED_TRACE(trace);
        TempDir dir;
        fs::copy_file(kSourceDir / "examples" / "sample.dat", "sample.dat");
        // The keys of a whole run wait on stdin: none of them is read.
        const RunResult result = runBinary(c.arguments, sampleKeys());
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.screen, c.out);
        EXPECT_EQ(result.errors, c.err);
        EXPECT_EQ(filesIn("."), std::set<std::string>{"sample.dat"});
    }
}

// Standard output on a full disk: the line on stderr gives the OS's reason, however many writes
// failed before it, and a file that could not be read still outweighs it.
TEST(CommandLineRun, AFullStandardOutputSaysSo) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempDir dir;
    writeFile("sample.edi", testing::dataFile("sample/expected.edi"));
    const std::string full = "vhfedi: standard output: No space left on device\n";
    const struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    } cases[] = {
        {{"--help"}, 1, full},
        {{"--version"}, 1, full},
        {{"--check", "sample.edi"}, 1, full},
        {{"--check", "sample.edi", "missing.edi"}, 66, cannotRead("missing.edi") + full},
        {{"--check", "missing.edi", "sample.edi"}, 66, cannotRead("missing.edi") + full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        RunOptions options;
        options.arguments = c.arguments;
        options.standardOutput = "/dev/full";
        const RunResult result = testing::runBinary("", options);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.errors, c.err);
    }
}

// ---- The line on stderr of a run that ends with an error.

const std::string kFatalEnd = "Hit any key to return to system\n";
const std::string kGeneralError = "Obecna chyba programu, pokracujte prosim pozorneji.\n";

TEST(ErrorLine, FatalReportNamesTheFileOrTheError) {
    struct Case {
        const char* what;
        std::string keys;
        const std::string* log;  // the sample log as changed for the case; none when null
        std::string screenEnd;
        std::string err;
    };
    const std::string log = readFile(kSourceDir / "examples" / "sample.dat");
    const auto changed = [&](std::string_view from, std::string_view to) {
        std::string text = log;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from << " is not in the sample log";
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    const std::string overflowingPoints =
        changed("JO70IF             28\r\n", "JO70IF           9e99\r\n");
    const std::string overflowingSerial = changed("14:02    1  OK1KPA", "14:02 9e99  OK1KPA");
    // On the fifth line, after lines ended by a lone LF, a lone CR and CR LF.
    std::string otherLineEnds = log;
    otherLineEnds.replace(otherLineEnds.find("\r\n"), 2, "\n");
    otherLineEnds.replace(otherLineEnds.find("\r\n"), 2, "\r");
    const auto fifthLine = [&](std::string_view from, std::string_view to) {
        std::string text = otherLineEnds;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string overflowingReceivedSerial =
        fifthLine("59   59    11  JO70FN", "59   59  1e19  JO70FN");
    const std::string pointsBetweenBlanks =
        fifthLine("JO70FN             51\r\n", "JO70FN            1e5\r\n");
    const Case cases[] = {
        {"missing log, key at the report", "nosuchlog\rJO70AA\rAAx", nullptr,
         "\nFile not found\n" + kFatalEnd, "vhfedi: nosuchlog.dat: No such file or directory\n"},
        // The input ends at the report: still one line, not a second one for the ended input.
        {"missing log, input ended at the report", "nosuchlog\rJO70AA\rAA", nullptr,
         "\nFile not found\n" + kFatalEnd, "vhfedi: nosuchlog.dat: No such file or directory\n"},
        {"missing log in a missing folder", "no/log\rJO70AA\rAAx", nullptr,
         "\nFile not found\n" + kFatalEnd, "vhfedi: no/log.dat: No such file or directory\n"},
        // Numbers too big, taken from the log: the line of the log and the value.
        {"points that overflow", "sample\rJO70EC\rNAx", &overflowingPoints,
         "\nOverflow\n" + kFatalEnd,
         "vhfedi: sample.dat:4: the logged points \"9e99\" do not fit (-32768 to 32767)\n"},
        {"a sent serial that overflows", "sample\rJO70EC\rAAx", &overflowingSerial,
         "\nOverflow\n" + kFatalEnd, "vhfedi: sample.dat:4: the serial \"9e99\" does not fit\n"},
        {"a received serial that overflows", "sample\rJO70EC\rAAx", &overflowingReceivedSerial,
         "\nOverflow\n" + kFatalEnd, "vhfedi: sample.dat:5: the serial \"1e19\" does not fit\n"},
        {"points between blanks", "sample\rJO70EC\rNNx", &pointsBetweenBlanks,
         "\nOverflow\n" + kFatalEnd,
         "vhfedi: sample.dat:5: the logged points \"1e5\" do not fit (-32768 to 32767)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.log != nullptr) writeFile("sample.dat", *c.log);
        const RunResult result = runBinary({}, c.keys);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.screen.ends_with(c.screenEnd)) << result.screen;
        EXPECT_EQ(result.errors, c.err);
    }
}

// The working file taken away while the last remark waits for its Enters: the EDI header
// cannot read it.
TEST(ErrorLine, GeneralErrorNamesTheFile) {
    TempDir dir;
    fs::copy_file(kSourceDir / "examples" / "sample.dat", "sample.dat");
    const std::string keys = sampleKeys();
    ASSERT_TRUE(keys.ends_with("\rA\r\r"));
    testing::BinaryRun run;
    run.send(keys.substr(0, keys.size() - 2));
    ASSERT_TRUE(run.waitFor("zapsat radek? A/N"));
    fs::remove("reg1test.dat");
    run.send("\r\r");
    const RunResult result = run.finish();
    EXPECT_EQ(result.status, 1);
    // The screen is that of the run before: the message, and nothing of the file.
    EXPECT_TRUE(result.screen.ends_with("\nKOMENTAR USPESNE VYTVOREN\n" + kGeneralError))
        << result.screen;
    EXPECT_EQ(result.screen.find("reg1test.dat"), std::string::npos);
    EXPECT_EQ(result.errors, "vhfedi: reg1test.dat: No such file or directory\n");
}

}  // namespace
}  // namespace vhfedi
