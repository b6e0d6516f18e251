// The conversion stage: the start dialogue, one pass over <name>.dat writing the European VHF
// log <name>.log and the QSO exchange file <name>.asc, then the dupe sheet <name>.abc.
#pragma once

#include <cstdint>
#include <string>

#include "conversion/locator_geometry.h"

namespace vhfedi {

class Channels;
class Console;
class DupeSheet;

// The state of the stage. Later stages read baseName and logTitle. Counts and sums are exact
// whole numbers, however long the log.
struct ConversionRun {
    std::string baseName;    // the reply to "NAZEV SOUBORU", as typed
    std::string ownLocator;  // upper-cased; characters after the sixth stay part of it
    GeoPoint ownPoint;       // of the first six characters of ownLocator
    bool checkDistances = false;
    bool processDupes = false;
    std::string logTitle;            // the first item of <name>.dat
    int startColumn = 0;             // S of the current QSO line
    std::string monthDigits = "  ";  // carried over from line to line; blanks until a month is read
    int pageSlot = 0;                // 1..30 within the current page
    std::int64_t qsoCount = 0;

    // Scoring totals.
    std::int64_t validCount = 0;
    std::int64_t totalPoints = 0;
    std::int64_t pagePoints = 0;
    std::int64_t odxPoints = 0;
    std::string odxCall;     // the 11-character call field of the best DX
    std::string odxLocator;  // its locator
};

// The channels of the stage.
inline constexpr int kDatChannel = 1;
inline constexpr int kLogChannel = 2;
inline constexpr int kAscChannel = 3;
inline constexpr int kAbcChannel = 4;

inline constexpr int kQsosPerPage = 30;

// Runs the whole stage. Channel 3 (<name>.asc) is left open; every other channel is closed.
// A file error propagates as a RuntimeError.
void runConversion(Console& console, Channels& channels, ConversionRun& run, DupeSheet& dupes);

}  // namespace vhfedi
