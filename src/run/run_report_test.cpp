// The lines a run leaves on stderr when it ends: here, the note on a log of more than one band.
#include "run/run_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vhfedi {
namespace {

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
