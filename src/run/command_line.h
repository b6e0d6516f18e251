// The program's arguments. Without any the dialogue runs, and with exactly `--band BAND` it
// runs for the QSOs of one band; --help, -h, --version and --check are answered on stdout
// without touching the terminal, and anything else is a misuse with a status of its own.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vhfedi {

// A misused command line (EX_USAGE of sysexits.h).
inline constexpr int kBadArgumentStatus = 64;

enum class CommandAction { Run, Help, Version, Check, Misuse };

struct CommandLine {
    CommandAction action = CommandAction::Run;
    std::string misused;             // the first bad argument (Misuse only)
    std::vector<std::string> files;  // the EDI files to check (Check only)
    std::string band;                // the band name of --band, upper-cased (Run only)
};

// The arguments after the program name.
CommandLine parseCommandLine(std::span<const char* const> arguments);

// What --help prints: what the tool does, where it runs, its files, exit statuses and piped keys.
std::string usageText();
// What --version prints.
std::string versionText();

// Answers the command line on out or err and gives the exit status, or nothing when the run is
// to start: of the band it puts in `band`, or of the whole log when `band` stays empty.
std::optional<int> answerCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err, std::string& band);

}  // namespace vhfedi
