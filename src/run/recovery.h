// The central error handler of the later stages: from the error number and the step that is
// running it decides whether the run goes on at a restart point or ends with the general message.
#pragma once

#include "console/console.h"
#include "run/run.h"
#include "textfiles/runtime_error.h"

namespace vhfedi {

// How the run goes on after an error: at `next`, or (errorEnd) it ends with the error status,
// the caller closing every file with what it holds.
struct Recovery {
    Step next;
    bool errorEnd;
};

inline constexpr std::string_view kMissingFileMessage =
    "soubor neni k dispozici, nebo byl zadan nespravny nazev.";
inline constexpr std::string_view kGeneralErrorMessage =
    "Obecna chyba programu, pokracujte prosim pozorneji.";

// Prints its message at the cursor. A missing file while the title page runs restarts the title
// page; a missing exchange file waits for a key and tries the QSO records again, unless that key
// is Escape. Every other error ends the run. Only for stages from the title page on: before it
// errors take the fatal report.
Recovery recover(Console& console, RecoveryStage stage, const RuntimeError& error);

}  // namespace vhfedi
