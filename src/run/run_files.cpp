// The names of a run's files.
#include "run/run_files.h"

#include "edi/edi_header.h"

namespace vhfedi {

std::string RunFiles::bandSuffix() const {
    return band.empty() ? std::string() : "-" + band;
}

ConversionFiles RunFiles::conversion() const {
    const std::string stem = baseName + bandSuffix();
    // The log read carries no band: with pd2024 and 432 it is pd2024.dat, while the outputs are
    // pd2024-432.log, .asc and .abc.
    return {log.empty() ? baseName + ".dat" : log, stem + ".log", stem + ".asc", stem + ".abc"};
}

WorkingFileNames RunFiles::workingFile() const {
    // Without a band the defaults of WorkingFileNames stand: reg1test.dat and reg1test.bak, not
    // started from another page.
    if (band.empty()) return {};
    constexpr std::string_view kStem = "reg1test";
    const std::string stem = std::string(kStem) + bandSuffix();
    return {stem + ".dat", stem + ".bak", true};
}

std::string RunFiles::edi(std::string_view callsign) const {
    return ediFile(callsign, baseName, bandSuffix());
}

std::string RunFiles::command() const {
    return band.empty() ? std::string("vhfedi") : "vhfedi --band " + band;
}

}  // namespace vhfedi
