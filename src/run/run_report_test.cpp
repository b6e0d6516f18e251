// The lines a run leaves on stderr when it ends: what it wrote, and the note on a log of more
// than one band.
#include "run/run_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vhfedi {
namespace {

// An EDI file begun and not put in place is told however the run ended, with the reason of the
// failure that stopped it where there is one; one put in place is told only by a run that
// completed; before it was begun, only a run ended early tells what it wrote.
TEST(ReportLine, AnEdiFileBegunAndNotWrittenIsTold) {
    RunReport begun;
    begun.converted = true;
    begun.titlePageStarted = true;
    begun.files = {"pd2024", "432"};
    begun.ediFile = "OK1ABC-432.edi";
    RunReport failed = begun;
    failed.ediFailure = "pd2024-432.asc: No such file or directory";
    RunReport written = begun;
    written.ediWritten = true;
    written.ediRecords = 1;
    RunReport notBegun = begun;
    notBegun.ediFile.clear();
    const std::string converted = "pd2024-432.log, pd2024-432.asc, pd2024-432.abc";
    const struct Case {
        const RunReport* report;
        RunEnd end;
        std::string line;
    } cases[] = {
        {&begun, RunEnd::EndedEarly, "vhfedi: OK1ABC-432.edi was not written"},
        {&begun, RunEnd::Other, "vhfedi: OK1ABC-432.edi was not written"},
        {&failed, RunEnd::EndedEarly,
         "vhfedi: OK1ABC-432.edi was not written: pd2024-432.asc: No such file or directory"},
        {&failed, RunEnd::Other,
         "vhfedi: OK1ABC-432.edi was not written: pd2024-432.asc: No such file or directory"},
        {&written, RunEnd::Completed,
         "vhfedi: wrote OK1ABC-432.edi (1 QSO, 0 points), " + converted},
        {&written, RunEnd::Other, ""},
        {&notBegun, RunEnd::EndedEarly,
         "vhfedi: ended before the EDI file was written; wrote " + converted +
             "; the title page so far is in reg1test-432.dat: run vhfedi --band 432 again to go "
             "on"},
        {&notBegun, RunEnd::Other, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(reportLine(*c.report, c.end), c.line) << c.line;
}

TEST(MultiBandNotice, OnlyForMoreThanOneBandWithTheCommandsForEach) {
    const std::string head = "vhfedi: the log holds QSOs on ";
    struct Case {
        std::vector<BandCount> bands;
        std::optional<std::string> notice;
    } cases[] = {
        {{}, std::nullopt},
        {{{"144", 62}}, std::nullopt},
        {{{"144", 20}, {"432", 3}},
         head + "2 bands (144: 20, 432: 3); an EDI file is for one band: run vhfedi --band 144 "
                "and vhfedi --band 432"},
        {{{"50", 7}, {"144", 1}, {"432", 2}},
         head + "3 bands (50: 7, 144: 1, 432: 2); an EDI file is for one band: run vhfedi --band "
                "50, vhfedi --band 144 and vhfedi --band 432"},
        // A band that --band cannot name is counted, and left out of the commands.
        {{{"1/2", 4}, {"1GH", 2}},
         head + "2 bands (1/2: 4, 1GH: 2); an EDI file is for one band: run vhfedi --band 1GH"},
        {{{"1/2", 4}, {"10G", 1}, {"2*", 1}, {"24G", 5}},
         head + "4 bands (1/2: 4, 10G: 1, 2*: 1, 24G: 5); an EDI file is for one band: run "
                "vhfedi --band 10G and vhfedi --band 24G"},
        {{{"1/2", 4}, {"2*", 1}}, head + "2 bands (1/2: 4, 2*: 1); an EDI file is for one band"},
        {{{"1\x1b[", 1}, {"8\x7f", 2}},
         head + "2 bands (1?[: 1, 8?: 2); an EDI file is for one band"},
    };
    for (const auto& c : cases) EXPECT_EQ(multiBandNotice(c.bands), c.notice);
}

}  // namespace
}  // namespace vhfedi
