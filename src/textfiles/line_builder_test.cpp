// LineBuilder: text and blanks in place, room made as the line grows, and the line as written
// at finish.
#include "textfiles/line_builder.h"

#include <gtest/gtest.h>

namespace vhfedi {
namespace {

TEST(LineBuilder, BlanksToAColumnAlreadyPassedAddsNothing) {
    std::string line;
    LineBuilder(line)
        .text("ABCDE")
        .blanksTo(3)
        .blanksTo(6)
        .text("F")
        .blanksTo(9)
        .text("|")
        .finish();
    EXPECT_EQ(line, "ABCDEF  |");
}

TEST(LineBuilder, GrowsPastTheStorageTheStringHad) {
    // A reused string: its old, longer content and capacity must not show through.
    std::string line(40, 'x');
    LineBuilder(line, 8).text("short").finish();
    EXPECT_EQ(line, "short");

    const std::string long_text(1000, 'y');
    LineBuilder builder(line, 8);
    for (int i = 0; i < 5; ++i) builder.text(long_text).blanks(3);
    builder.finish();
    ASSERT_EQ(line.size(), 5 * 1003u);
    EXPECT_EQ(line.substr(1000, 4), "   y");
    EXPECT_EQ(line.substr(5012), "   ");
}

}  // namespace
}  // namespace vhfedi
