// Which arguments start the run, which are answered, and which are a misuse.
#include "run/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace vhfedi {
namespace {

// Runs tables of argument lists through parseCommandLine and compares the action, the refused
// argument, the files and the band with what each row expects. The last two tests read usageText
// as plain text, for its shape and for the phrases it must hold. Nothing here writes to a stream
// or opens a file, so the rows may name files that do not exist.
TEST(CommandLine, ArgumentsGiveTheAction) {
    struct Case {
        std::vector<const char*> arguments;
        CommandAction action;
        const char* misused;
    } cases[] = {
        {{}, CommandAction::Run, ""},
        {{"--help"}, CommandAction::Help, ""},
        {{"-h"}, CommandAction::Help, ""},
        {{"--version"}, CommandAction::Version, ""},
        {{"-x"}, CommandAction::Misuse, "-x"},
        {{"sample"}, CommandAction::Misuse, "sample"},  // the log is named in the dialogue
        {{""}, CommandAction::Misuse, ""},
        {{"--HELP"}, CommandAction::Misuse, "--HELP"},
        {{"-help"}, CommandAction::Misuse, "-help"},
        {{"--help="}, CommandAction::Misuse, "--help="},
        {{"-V"}, CommandAction::Misuse, "-V"},
        {{"--"}, CommandAction::Misuse, "--"},
        {{"--help", "--version"}, CommandAction::Misuse, "--version"},
        {{"--version", "x"}, CommandAction::Misuse, "x"},
        {{"x", "--help"}, CommandAction::Misuse, "x"},
    };
    // Each vector converts to the span the parser takes; the row without arguments becomes an
    // empty span.
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        // The trace names the row when a check fails; the row without arguments has no element 0
        // to show.
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
        EXPECT_EQ(line.action, c.action);
        // Checked for the accepted rows too, where it must stay empty. The row with an empty
        // argument also expects \"\", so there only the action tells a misuse from a run.
        EXPECT_EQ(line.misused, c.misused);
    }
}

TEST(CommandLine, CheckTakesTheFilesAfterIt) {
    struct Check {
        std::vector<const char*> arguments;
        // The expected names in the order they were given, without the -- that ended the options.
        std::vector<std::string> files;
    } checks[] = {
        {{"--check", "OK1ABC.edi", "logs/b.LOG"}, {"OK1ABC.edi", "logs/b.LOG"}},
        // "--" ends the options: every argument after it is a file, "--" and "-" too.
        {{"--check", "--", "-x.edi"}, {"-x.edi"}},
        {{"--check", "a.edi", "--", "-b.edi"}, {"a.edi", "-b.edi"}},
        {{"--check", "--", "--", "-", "--help"}, {"--", "-", "--help"}},
        {{"--check", ""}, {""}},
    };
    for (const Check& c : checks) {
        const CommandLine line = parseCommandLine(c.arguments);
        // back() needs a row with at least one argument, which each row here has.
        EXPECT_EQ(line.action, CommandAction::Check) << c.arguments.back();
        EXPECT_EQ(line.files, c.files) << c.arguments.back();
    }
    struct Case {
        std::vector<const char*> arguments;
        // The argument that must be blamed. In `--check -x -- a.edi` it is -x, because the --
        // after it comes too late to make it a file name.
        const char* misused;
    } misuses[] = {
        {{"--check"}, "--check"},
        {{"--check", "a.edi", "--version"}, "--version"},
        {{"--check", "-x"}, "-x"},
        {{"a.edi", "--check"}, "a.edi"},
        {{"--help", "--check"}, "--check"},
        {{"--CHECK", "a.edi"}, "--CHECK"},
        // A "--" that names no file, and "--" without --check.
        {{"--check", "--"}, "--"},
        {{"--check", "a.edi", "--"}, "--"},
        {{"--", "--check", "a.edi"}, "--"},
        {{"--check", "-x", "--", "a.edi"}, "-x"},
    };
    for (const Case& c : misuses) {
        const CommandLine misuse = parseCommandLine(c.arguments);
        EXPECT_EQ(misuse.action, CommandAction::Misuse) << c.misused;
        EXPECT_EQ(misuse.misused, c.misused);
        // In `--check a.edi --version` the parser has already stored a.edi when it meets
        // --version; the refusal must not carry it along.
        EXPECT_TRUE(misuse.files.empty());
    }
    const std::string usage = usageText();
    // The line break and the seven spaces are part of the search, so the form must begin a line of
    // its own, aligned under the first one.
    EXPECT_NE(usage.find("\n       vhfedi --check FILE...\n"), std::string::npos);
    EXPECT_NE(usage.find("exit 0 no file has an error, 1 one has, 66 a file"), std::string::npos);
}

TEST(CommandLine, BandIsExactlyTheBandOptionAndABandName) {
    struct Band {
        std::vector<const char*> arguments;
        // The name as the run receives it, in upper case. A row such as abcde shows that the
        // parser judges the form of a name, not whether such a band exists: five characters pass,
        // while 123456 below is refused.
        const char* band;
    } bands[] = {
        {{"--band", "144"}, "144"}, {{"--band", "1gh"}, "1GH"}, {{"--band", "10G"}, "10G"},
        {{"--band", "2"}, "2"},     {{"--band", "5.7"}, "5.7"}, {{"--band", "abcde"}, "ABCDE"},
        {{"--band", "."}, "."},     {{"--band", "24G"}, "24G"},
    };
    for (const Band& c : bands) {
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, CommandAction::Run) << c.arguments[1];
        EXPECT_EQ(line.band, c.band);
    }
    // The first argument that breaks the rule: --band without a value, the value, or the
    // argument itself.
    struct Case {
        std::vector<const char*> arguments;
        const char* misused;
    } misuses[] = {
        {{"--band"}, "--band"},
        {{"--band", "14-4"}, "14-4"},
        {{"--band", ""}, ""},
        {{"--band", "123456"}, "123456"},
        {{"--band", "1 4"}, "1 4"},
        {{"--band", "1/2"}, "1/2"},
        {{"--band", "1\xe9"}, "1\xe9"},
        {{"--band", "--check"}, "--check"},
        {{"--band=144"}, "--band=144"},
        {{"--BAND", "144"}, "--BAND"},
        {{"--band", "144", "--band", "432"}, "--band"},
        {{"--band", "144", "x"}, "x"},
        {{"x", "--band", "144"}, "x"},
        {{"--band", "144", "--check", "a.edi"}, "--check"},
        {{"--check", "--band", "144"}, "--band"},
        {{"--check", "a.edi", "--band", "144"}, "--band"},
        {{"--help", "--band", "144"}, "--band"},
        {{"--band", "144", "--help"}, "--help"},
    };
    for (const Case& c : misuses) {
        const CommandLine misuse = parseCommandLine(c.arguments);
        EXPECT_EQ(misuse.action, CommandAction::Misuse) << c.misused;
        EXPECT_EQ(misuse.misused, c.misused);
        // `--band 144 x` holds a good band before the bad argument, and still none may come back.
        EXPECT_EQ(misuse.band, "");
    }
    // An empty band is how a run without arguments asks for the whole log.
    EXPECT_EQ(parseCommandLine(std::vector<const char*>{}).band, "");
    EXPECT_NE(usageText().find("\n       vhfedi --band BAND\n"), std::string::npos);
}

TEST(CommandLine, UsageFitsAnEightyColumnTerminalInPlainAscii) {
    const std::string usage = usageText();
    ASSERT_TRUE(usage.starts_with("Usage: vhfedi [--help | --version]\n"));
    ASSERT_TRUE(usage.ends_with("\n"));
    // Index of the first byte of the current line. The first line break is at 34, so that line is
    // 34 long and the next one starts at 35.
    std::size_t lineStart = 0;
    for (std::size_t at = 0; at < usage.size(); ++at) {
        // Where char is signed, a byte above 127 would be negative; unsigned, it fails the range
        // check below and prints as its real number.
        const auto byte = static_cast<unsigned char>(usage[at]);
        if (byte == '\n') {
            // 79 keeps the last column of an 80-column terminal free.
            EXPECT_LE(at - lineStart, 79u) << usage.substr(lineStart, at - lineStart);
            lineStart = at + 1;
        } else {
            // Allows 32 to 126, so a tab or a carriage return fails as well.
            EXPECT_TRUE(byte >= 32 && byte < 127) << "byte " << int(byte) << " at " << at;
        }
    }
    // Holds only if the text ends right after a line break; otherwise the rest would be a line
    // whose length was not measured.
    EXPECT_EQ(usage.size(), lineStart);
}

TEST(CommandLine, UsageTellsWhereItRunsItsFilesStatusesAndPipedKeys) {
    const std::string usage = usageText();
    // Each phrase must stand unbroken in the text: one split over two lines by rewrapping is not
    // found.
    for (const char* told :
         {"folder that holds the log", "<name>.log", "<name>.asc", "<name>.abc", "reg1test.dat",
          "reg1test.bak", "<CALL>.edi", "standard input is not a terminal", "13 Enter",
          "0 every file written", "1 an error", "2 the terminal", "3 the input ended",
          "4 ended with Escape", "64 a bad argument", "128+n signal n", "--help", "--version"}) {
        EXPECT_NE(usage.find(told), std::string::npos) << told;
    }
    // The same search for what --band adds, and for the EDI name used when the callsign gives
    // none.
    for (const char* told : {"--band BAND", "<name>-BAND.log", "reg1test-BAND.dat",
                             "<CALL>-BAND.edi", "several bands", "<name>.edi"}) {
        EXPECT_NE(usage.find(told), std::string::npos) << told;
    }
}

}  // namespace
}  // namespace vhfedi
