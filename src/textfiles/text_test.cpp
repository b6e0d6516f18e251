// Text forms and string functions, from tables of cases.
#include "textfiles/text.h"

#include <gtest/gtest.h>

#include "textfiles/runtime_error.h"

namespace vhfedi {
namespace {

// 2.5 and -2.5 tell the rounding rule apart: halves to even give 2 and -2, halves away from zero
// would give 3 and -3. 9876543210 needs more than 32 bits.
TEST(NumberForms, NumberItemsCarryTheirBlanks) {
    struct Case {
        double value;
        const char* item;
    } cases[] = {
        {0, " 0 "},
        {17, " 17 "},
        {-3, "-3 "},
        {1234567, " 1234567 "},
        {12345678, " 12345678 "},
        {9876543210.0, " 9876543210 "},
        {2.5, " 2 "},
        {3.5, " 4 "},
        {-2.5, "-2 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numberItem(c.value), c.item) << c.value;
    }
    EXPECT_EQ(numberText(-3), "-3");
    EXPECT_EQ(numberText(1000 + 7), "1007");
}

TEST(NumberForms, DigitFieldsRightAlignAndNeverCut) {
    EXPECT_EQ(digitField(123, 5), "  123");
    EXPECT_EQ(digitField(0, 7), "      0");
    EXPECT_EQ(digitField(143, 6), "   143");
    // Six digits in a field of four columns come out whole, so a caller's columns shift rather
    // than lose digits.
    EXPECT_EQ(digitField(123456, 4), "123456");
    EXPECT_EQ(digitField(-12, 5), "  -12");
    EXPECT_EQ(digitField(0.5, 3), "  0");
    EXPECT_EQ(digitField(1.5, 3), "  2");
}

TEST(NumberForms, RoundingHalvesToEvenAndSixteenBitOverflow) {
    EXPECT_EQ(roundHalfEven(50.5), 50);
    EXPECT_EQ(roundHalfEven(51.5), 52);
    // The result is negative zero, which compares equal to 0, so its sign is not checked here.
    EXPECT_EQ(roundHalfEven(-0.5), 0);
    EXPECT_EQ(toInteger16(32767), 32767);
    EXPECT_EQ(toInteger16(-32768.4), -32768);
    try {
        toInteger16(32767.5);
        // Reached only when the call above returns normally; without it, a missing exception would
        // let the test pass.
        FAIL() << "no overflow";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.code(), kOverflow);
        EXPECT_STREQ(error.what(), "Overflow");
    }
}

TEST(Strings, MidAndFixedWidth) {
    EXPECT_EQ(mid("ABCDEF", 2, 3), "BCD");
    EXPECT_EQ(mid("ABCDEF", 5, 10), "EF");
    // Position 7 is the first one past the six characters.
    EXPECT_EQ(mid("ABCDEF", 7, 1), "");
    EXPECT_EQ(mid("ABCDEF", 3), "CDEF");
    EXPECT_EQ(fixedWidth("2", 5), "2    ");
    EXPECT_EQ(fixedWidth("OK1ABC/P123456", 11), "OK1ABC/P123");
    EXPECT_EQ(fixedWidth("", 3), "   ");
}

TEST(Strings, UpperChangesOnlyAToZ) {
    EXPECT_EQ(upper("jo70aa"), "JO70AA");
    EXPECT_EQ(upper("abc/p 2"), "ABC/P 2");
    // The byte 0xE1 and "{", the code right after "z", lie outside the converted range and must
    // stay.
    EXPECT_EQ(upper("\xe1z{"), "\xe1Z{");
}

TEST(Strings, TrimRemovesBlanksOnly) {
    EXPECT_EQ(trimLeft("  a b "), "a b ");
    EXPECT_EQ(trimRight("  a b  "), "  a b");
    // A tab is not a blank, so trimming leaves it in place.
    EXPECT_EQ(trimRight("a\t"), "a\t");
    EXPECT_EQ(trim("   "), "");
}

TEST(Strings, ValueReadsTheLongestNumberAtTheStart) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"", 0},        {"abc", 0}, {"  12", 12}, {"7", 7},    {"12ab", 12},
        {"-3", -3},     {"+4", 4},  {"1.5", 1.5}, {".5", 0.5}, {"1e3", 1000},
        {"1E+2x", 100}, {"2e", 2},  {"1 2", 1},   {"-", 0},    {"0099", 99},
    };
    for (const auto& c : cases) {
        // The text is added to the failure message because the cases share this one line.
        EXPECT_DOUBLE_EQ(value(c.text), c.expected) << c.text;
    }
}

TEST(Strings, SpaceAndRepeat) {
    EXPECT_EQ(space(3), "   ");
    // The expected string is built from a count, since a literal converted from const char* would
    // end at its first NUL.
    EXPECT_EQ(repeat(2, 0), std::string(2, '\0'));
}

}  // namespace
}  // namespace vhfedi
