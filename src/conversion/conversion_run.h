// The conversion stage: one pass over <name>.dat writing the European VHF log <name>.log and the
// QSO exchange file <name>.asc, then the dupe sheet <name>.abc.
#pragma once

#include "conversion/scoring.h"
#include "conversion/start_dialogue.h"

namespace vhfedi {

class Channels;
class Console;
class DupeSheet;

inline constexpr int kQsosPerPage = 30;

// Runs the whole stage with the answers of the start dialogue and returns what it found. Every
// file it opens is closed again when it returns; a file error propagates as a RuntimeError, the
// files opened so far staying open for the caller to close.
ConversionTotals runConversion(Console& console, Channels& channels, const StartAnswers& answers,
                               DupeSheet& dupes);

}  // namespace vhfedi
