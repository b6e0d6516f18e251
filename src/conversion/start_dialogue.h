// The questions that open every run: the log's base name, the own locator and the two yes/no
// questions, on screens headed by the program banner.
#pragma once

#include <string>
#include <string_view>

#include "conversion/locator_geometry.h"

namespace vhfedi {

class Console;

// What the operator answers before the conversion starts; later stages read baseName (the file
// names) and ownLocator.
struct StartAnswers {
    std::string baseName;    // the reply to "NAZEV SOUBORU" (baseNameOf)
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
// ".dat" in any case names the log itself, so those four characters go ("cerven.DAT": "cerven").
std::string baseNameOf(std::string_view reply);

// Asks for baseName, ownLocator (again and again until valid), checkDistances and
// processDupes, then shows the last start screen and computes ownPoint.
StartAnswers runStartDialogue(Console& console);

}  // namespace vhfedi
