// The questions that open every run: the log's base name, the own locator and the two yes/no
// questions, on screens headed by the program banner.
#pragma once

#include <string>
#include <string_view>

#include "conversion/locator_geometry.h"
#include "textfiles/disk.h"

namespace vhfedi {

class Console;

// What the operator answers before the conversion starts; later stages read baseName (the file
// names) and ownLocator.
struct StartAnswers {
    std::string baseName;    // the reply to "NAZEV SOUBORU" (baseNameOf)
    std::string logFile;     // the log the run reads (findLog)
    bool adifLog = false;    // the log is an ADIF file, not an N6TR .dat
    std::string ownLocator;  // upper-cased, six characters
    GeoPoint ownPoint;       // of ownLocator
    bool checkDistances = false;
    bool processDupes = false;
};

// Which second banner line a screen shows: the start dialogue has "VERZE 2.0", the screens of
// the page loop have "VERZE 2.O" with a capital letter O.
enum class BannerVersion { Zero, LetterO };

// clearScreen and the two banner lines.
void showScreen(Console& console, BannerVersion version);

// The base name a reply to "NAZEV SOUBORU" names: the reply as typed, but a reply that ends in
// ".dat", ".adi" or ".adif" in any case names the log itself, so the extension goes
// ("cerven.DAT": "cerven", "pd.ADI": "pd").
std::string baseNameOf(std::string_view reply);

// The log a reply names, looked for once: a reply ending in ".adi" or ".adif" (any case) names
// that ADIF file; otherwise the first of <name>.dat, <name>.adi and <name>.adif that is there,
// spelt exactly so, and <name>.dat when none is, for its open to tell that it is missing. An
// ADIF file named but not there counts as a .dat that is not: it is the log, read as a .dat.
struct LogChoice {
    std::string file;
    bool adif = false;
};
LogChoice findLog(std::string_view reply, Disk& disk);

// Asks for baseName (and finds the log on `disk`), ownLocator (again and again until valid),
// checkDistances and processDupes, then shows the last start screen and computes ownPoint. An
// ADIF log carries no points, so its distances are always measured and that question is not
// asked.
StartAnswers runStartDialogue(Console& console, Disk& disk = systemDisk());

}  // namespace vhfedi
