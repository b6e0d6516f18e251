// The program's arguments.
#include "run/command_line.h"

#include <string_view>

#include "conversion/bands.h"
#include "run/check_command.h"
#include "run/standard_output.h"
#include "textfiles/runtime_error.h"

#ifndef VHFEDI_VERSION
#error "VHFEDI_VERSION is set by the build"
#endif

namespace vhfedi {
namespace {

// Decides what the arguments ask for, then does it. parseCommandLine only reads them and packs the
// decision into a CommandLine; answerCommandLine acts on it and returns a status, or hands back
// the band and returns nothing when the run is to start. The first argument picks the form, and a
// refusal goes through misuse with the one argument that broke the rule. Help and version text
// leaves through StandardOutput, the misuse lines through writeAll.
CommandAction actionOf(std::string_view argument) {
    if (argument == "--help" || argument == "-h") return CommandAction::Help;
    if (argument == "--version") return CommandAction::Version;
    return CommandAction::Misuse;
}

// Writes the whole text; false when the stream refused it (a full disk, a closed pipe).
bool writeAll(std::FILE* stream, const std::string& text) {
    // fwrite may only fill the stream's buffer, so a full count does not yet mean the text got
    // out. The flush settles that, and it stands first in the && so that it runs even after a
    // short write.
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fflush(stream) == 0 && written;
}

// The command line refused for `argument`, the first bad one.
CommandLine misuse(std::string_view argument) {
    // Starts from a fresh CommandLine, so files already collected for --check do not travel with
    // the refusal.
    CommandLine line;
    line.action = CommandAction::Misuse;
    line.misused = argument;
    return line;
}

}  // namespace

CommandLine parseCommandLine(std::span<const char* const> arguments) {
    // Has to come before anything reads arguments[0]. The default CommandLine is a Run with an
    // empty band, which means the whole log.
    if (arguments.empty()) return {};
    if (std::string_view(arguments[0]) == "--band") {
        // Exactly "--band BAND": the band run takes no other argument.
        if (arguments.size() == 1) return misuse(arguments[0]);
        // The value is judged before the count of arguments, so `--band 14-4 x` is refused for
        // 14-4 and not for x.
        if (!isNameableBand(arguments[1])) return misuse(arguments[1]);
        if (arguments.size() > 2) return misuse(arguments[2]);
        // The name is copied into a string within this statement; 1gh comes out as 1GH, while 2
        // stays 2.
        return {CommandAction::Run, {}, {}, std::string(bandName(arguments[1]).view())};
    }
    if (std::string_view(arguments[0]) == "--check") {
        if (arguments.size() == 1) return misuse(arguments[0]);
        CommandLine line{CommandAction::Check, {}, {}, {}};
        // "--" ends the options, so that a file may begin with '-'; it must name one.
        bool optionsEnded = false;
        // With `--check a.edi -- --`, a.edi is kept at i = 1, the first -- ends the options at i =
        // 2, and the second is kept as a file name at i = 3.
        for (std::size_t i = 1; i < arguments.size(); ++i) {
            const std::string_view argument = arguments[i];
            if (!optionsEnded && argument == "--") {
                if (i + 1 == arguments.size()) return misuse("--");
                optionsEnded = true;
            } else if (!optionsEnded && argument.starts_with('-')) {
                return misuse(argument);
            } else {
                // An empty argument lands here too, as it has no leading '-'. The return after the
                // loop is reached only once this line has run, so a Check names at least one file.
                line.files.emplace_back(argument);
            }
        }
        return line;
    }
    const CommandAction first = actionOf(arguments[0]);
    // Tested before the count, so `x --help` is refused for x; past this line `first` is Help or
    // Version.
    if (first == CommandAction::Misuse) return misuse(arguments[0]);
    // One question at a time: "--help --version" asks two.
    if (arguments.size() > 1) return misuse(arguments[1]);
    return {first, {}, {}, {}};
}

// The statuses are typed out here: 64 repeats kBadArgumentStatus and 66 kCheckUnreadableStatus, so
// a changed constant needs a changed text. The tests look up whole phrases, so rewrapping a line
// can break them.
std::string usageText() {
    return "Usage: vhfedi [--help | --version]\n"
           "       vhfedi --band BAND\n"
           "       vhfedi --check FILE...\n"
           "\n"
           "Converts the N6TR contest log <name>.dat into the European VHF log and the EDI\n"
           "(REG1TEST) contest file, in a text dialogue (Czech) in an 80x25 terminal.\n"
           "Run it in the folder that holds the log; it asks for <name>, the own locator\n"
           "and the title page of the EDI file, and writes into that folder:\n"
           "  <name>.log    the European VHF log\n"
           "  <name>.asc    the QSO exchange file\n"
           "  <name>.abc    the dupe sheet\n"
           "  reg1test.dat  the title page values, offered again in the next run\n"
           "  reg1test.bak  the backup: a copy of the title page as last confirmed\n"
           "  <CALL>.edi    the EDI file, named after the callsign (<name>.edi when the\n"
           "                callsign gives no name)\n"
           "\n"
           "An EDI file is for one band. With --band BAND the run takes only the QSOs of\n"
           "that band, BAND as the log writes it (50, 144, 432, 1GH, 10G; 2 in the log is\n"
           "144, 6 is 50), and writes <name>-BAND.log, .asc, .abc, reg1test-BAND.dat, .bak\n"
           "and <CALL>-BAND.edi; a band's first title page starts from the page typed\n"
           "last. For a log of several bands, run it once per band.\n"
           "\n"
           "An ADIF export of another logger, <name>.adi or <name>.adif, is read as the\n"
           "log when there is no <name>.dat (or when the reply names it): its QSOs in time\n"
           "order, scored by the measured distance (the distance question is not asked),\n"
           "a call worked again on a band marked as a dupe. Export the contest's QSOs only.\n"
           "\n"
           "When standard input is not a terminal, each byte of it is one key (13 Enter,\n"
           "27 Escape) and the screen is written to standard output as plain text.\n"
           "\n"
           "Exit status: 0 every file written; 1 an error ended the run, or the log holds\n"
           "no QSO on BAND; 2 the terminal was refused (smaller than 80x25, or an unknown\n"
           "type); 3 the input ended while a key was awaited; 4 ended with Escape, or the\n"
           "question on a log of several bands declined; 64 a bad argument; 128+n signal n.\n"
           "\n"
           "  -h, --help     print this help and exit\n"
           "      --version  print the version and exit\n"
           "      --band     convert the QSOs of one band, into files of their own\n"
           "      --check    check EDI files before they are sent, the way the contest\n"
           "                 robots read them: one line per finding, then a summary line\n"
           "                 per file; exit 0 no file has an error, 1 one has, 66 a file\n"
           "                 could not be read\n";
}

std::string versionText() {
    return "vhfedi " VHFEDI_VERSION "\n";
}

std::optional<int> answerCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err, std::string& band) {
    // An argc of 0 gives an empty span; argc - 1 would turn into a huge size.
    const std::span<const char* const> arguments(argv + 1, argc > 1 ? argc - 1 : 0);
    const CommandLine line = parseCommandLine(arguments);
    switch (line.action) {
        case CommandAction::Run:
            band = line.band;
            return std::nullopt;
        case CommandAction::Check:
            return checkFiles(line.files, out, err);
        case CommandAction::Misuse:
            // What writeAll returns is dropped: the status is 64 whether or not stderr took the
            // text.
            writeAll(err, "vhfedi: bad argument: " + shownOnStderr(line.misused) +
                              "\nTry 'vhfedi --help'.\n");
            return kBadArgumentStatus;
        case CommandAction::Help:
        case CommandAction::Version:
            break;
    }
    StandardOutput output(out);
    output.write(line.action == CommandAction::Help ? usageText() : versionText());
    output.flush();
    // A failed write turns even an answered --help into status 1.
    return output.toldFailure(err) ? 1 : 0;
}

}  // namespace vhfedi
