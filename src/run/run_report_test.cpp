// The lines a run leaves on stderr when it ends: here, the note on a log of more than one band.
#include "run/run_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vhfedi {
namespace {

TEST(MultiBandNotice, OnlyForMoreThanOneBand) {
    const std::string tail = "; an EDI file is for one band: split the log by band";
    struct Case {
        std::vector<BandCount> bands;
        std::optional<std::string> notice;
    } cases[] = {
        {{}, std::nullopt},
        {{{"144", 62}}, std::nullopt},
        {{{"144", 20}, {"432", 3}},
         "vhfedi: the log holds QSOs on 2 bands (144: 20, 432: 3)" + tail},
        {{{"432", 1}, {"50", 7}, {"1GH", 2}},
         "vhfedi: the log holds QSOs on 3 bands (432: 1, 50: 7, 1GH: 2)" + tail},
        {{{"1\x1b[", 1}, {"8\x7f", 2}},
         "vhfedi: the log holds QSOs on 2 bands (1?[: 1, 8?: 2)" + tail},
    };
    for (const auto& c : cases) EXPECT_EQ(multiBandNotice(c.bands), c.notice);
}

}  // namespace
}  // namespace vhfedi
