// LineBuilder: fields in place, room made as the line grows, and the line as written at finish.
#include "textfiles/line_builder.h"

#include <gtest/gtest.h>

#include <limits>

namespace vhfedi {
namespace {

TEST(LineBuilder, FieldsTakeTheirWidths) {
    std::string line;
    LineBuilder(line)
        .fixed("OK1KHL/P", 11)
        .fixed("JO70AAXY", 6)
        .blanks(2)
        .text("|")
        .blanksTo(25)
        .digits(-5, 4)
        .digits(12345, 3)  // wider than its field: printed whole
        .finish();
    EXPECT_EQ(line, "OK1KHL/P   JO70AA  |      -512345");
}

TEST(LineBuilder, BlanksToAColumnAlreadyPassedAddsNothing) {
    std::string line;
    LineBuilder(line).text("ABCDE").blanksTo(3).blanksTo(6).text("F").finish();
    EXPECT_EQ(line, "ABCDEF");
}

TEST(LineBuilder, GrowsPastTheStorageTheStringHad) {
    // A reused string: its old, longer content and capacity must not show through.
    std::string line(40, 'x');
    LineBuilder(line).text("short").finish();
    EXPECT_EQ(line, "short");

    const std::string long_text(1000, 'y');
    LineBuilder builder(line);
    for (int i = 0; i < 5; ++i) builder.text(long_text).blanks(3);
    builder.digits(std::numeric_limits<std::int64_t>::min(), 0).finish();
    ASSERT_EQ(line.size(), 5 * 1003 + 20u);
    EXPECT_EQ(line.substr(1000, 4), "   y");
    EXPECT_EQ(line.substr(5015), "-9223372036854775808");
}

TEST(LineBuilder, AssignFixedCutsAndPads) {
    std::string out = "previous";
    assignFixed(out, "6", 5);
    EXPECT_EQ(out, "6    ");
    assignFixed(out, "1234567", 5);
    EXPECT_EQ(out, "12345");
    assignFixed(out, "", 0);
    EXPECT_EQ(out, "");
}

// The short copy and comparison work in overlapping pieces: every length up to past the
// largest piece, with a difference at every place.
TEST(LineBuilder, FewCharactersCopiedAndComparedAtEveryLength) {
    for (std::size_t length = 0; length <= 140; ++length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('!' + i % 90));
        std::string copy(length + 2, '#');
        copyFew(copy.data() + 1, text.data(), length);
        EXPECT_EQ(copy, "#" + text + "#") << length;
        EXPECT_TRUE(equalFew(text, text.substr(0)));
        if (length > 0) {
            EXPECT_FALSE(equalFew(text, text.substr(0, length - 1))) << length;
        }
        for (std::size_t at = 0; at < length; ++at) {
            std::string other = text;
            other[at] = '~';
            EXPECT_FALSE(equalFew(text, other)) << length << " " << at;
        }
    }
}

}  // namespace
}  // namespace vhfedi
