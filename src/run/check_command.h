// vhfedi --check FILE...: the findings of each EDI file on stdout, a file that cannot be read
// on stderr, and the exit status that sums them up. Runs without a terminal and writes no file.
#pragma once

#include <cstdio>
#include <span>
#include <string>

namespace vhfedi {

// A file had an error; a file could not be read (EX_NOINPUT of sysexits.h), which wins.
inline constexpr int kCheckErrorStatus = 1;
inline constexpr int kCheckUnreadableStatus = 66;

// Checks the files in order; 0 when none has an error (warnings allowed).
int checkFiles(std::span<const std::string> files, std::FILE* out, std::FILE* err);

}  // namespace vhfedi
