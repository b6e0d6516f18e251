// The names of a run's files, with and without a band.
#include "run/run_files.h"

#include <gtest/gtest.h>

namespace vhfedi {
namespace {

TEST(RunFiles, EveryFileOfABandRunCarriesTheBand) {
    struct Case {
        const char* baseName;
        const char* band;
        const char* log;
        const char* workingFile;
        const char* backup;
        const char* edi;         // for OK1ABC/P
        // With no callsign to build on, the name falls back to the log's, still with the band:
        // pd2024-432.edi.
        const char* unnamedEdi;  // for an empty callsign
        const char* command;
    } cases[] = {
        {"pd2024", "", "pd2024.log", "reg1test.dat", "reg1test.bak", "OK1ABC.edi", "pd2024.edi",
         "vhfedi"},
        {"pd2024", "432", "pd2024-432.log", "reg1test-432.dat", "reg1test-432.bak",
         "OK1ABC-432.edi", "pd2024-432.edi", "vhfedi --band 432"},
        {"c", "1GH", "c-1GH.log", "reg1test-1GH.dat", "reg1test-1GH.bak", "OK1ABC-1GH.edi",
         "c-1GH.edi", "vhfedi --band 1GH"},
    };
    for (const Case& c : cases) {
        // The third member, log, is left empty, so conversion() must fall back to the base name
        // with .dat, without the band even in a band run.
        const RunFiles files{c.baseName, c.band};
        const ConversionFiles conversion = files.conversion();
        // Cuts the four characters of ".log" off the expected name: "pd2024-432.log" leaves
        // "pd2024-432", from which the other two output names are built.
        const std::string stem = std::string(c.log).substr(0, std::string(c.log).size() - 4);
        EXPECT_EQ(conversion.dat, std::string(c.baseName) + ".dat");
        EXPECT_EQ(conversion.log, c.log);
        EXPECT_EQ(conversion.exchange, stem + ".asc");
        EXPECT_EQ(conversion.dupeSheet, stem + ".abc");
        const WorkingFileNames page = files.workingFile();
        EXPECT_EQ(page.page, c.workingFile);
        EXPECT_EQ(page.backup, c.backup);
        // Only a band's page starts from another one.
        EXPECT_EQ(page.startsFromAnotherPage, !std::string(c.band).empty());
        // The "/P" of the callsign must not reach the file name, where the slash would separate
        // directories.
        EXPECT_EQ(files.edi("OK1ABC/P"), c.edi);
        EXPECT_EQ(files.edi(""), c.unnamedEdi);
        EXPECT_EQ(files.command(), c.command);
    }
}

}  // namespace
}  // namespace vhfedi
