// The names of a run's files: those of the log <name>, each with "-BAND" before its extension in
// a band run, so that the runs of every band of one log share a folder and leave each other's
// files alone.
#pragma once

#include <string>
#include <string_view>

#include "conversion/conversion_run.h"
#include "titlepage/working_file.h"

namespace vhfedi {

struct RunFiles {
    std::string baseName;  // the log <name>
    std::string band;      // the band of `vhfedi --band`; empty in a run without it
    std::string log = {};  // the log read: <name>.dat when empty, or an ADIF file

    // "-432" in a band run, else empty.
    std::string bandSuffix() const;
    // The log, the same in every run, and <name>-BAND.log, .asc and .abc.
    ConversionFiles conversion() const;
    // reg1test-BAND.dat and reg1test-BAND.bak; a band's first page starts from another one.
    WorkingFileNames workingFile() const;
    // <CALL>-BAND.edi, or <name>-BAND.edi when the callsign names no file that a listing shows.
    std::string edi(std::string_view callsign) const;
    // The command that goes on with the run: "vhfedi" or "vhfedi --band 432".
    std::string command() const;
};

}  // namespace vhfedi
