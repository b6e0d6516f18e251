// The screen's printing rules: fitting string items, line ends, wrapping, scrolling and tab.
#include "console/screen.h"

#include <gtest/gtest.h>

namespace vhfedi {
namespace {

TEST(Screen, StringThatDoesNotFitStartsOnTheNextRow) {
    Screen screen;
    // Columns 75 to 80 leave six places for eight characters, so the whole item moves down unsplit
    // and the cursor stops at 8 + 1 = 9.
    screen.locate(3, 75);
    screen.print("ABCDEFGH");
    EXPECT_EQ(screen.cursorRow(), 4);
    EXPECT_EQ(screen.rowText(4).substr(0, 8), "ABCDEFGH");
    EXPECT_EQ(screen.column(), 9);

    screen.locate(5, 75);
    screen.print("ABCDEF");  // exactly fills columns 75 to 80
    EXPECT_EQ(screen.rowText(5).substr(74), "ABCDEF");
    screen.endLine();
    EXPECT_EQ(screen.cursorRow(), 6);  // a full row ends once, not twice
    EXPECT_EQ(screen.column(), 1);
}

TEST(Screen, LongStringAtColumnOneWrapsPastColumnEighty) {
    Screen screen;
    // No row could hold 85 characters, so the item is split: 80 fill row 1 and the remaining 5
    // leave the cursor at column 6.
    screen.print(std::string(85, 'x'));
    EXPECT_EQ(screen.rowText(1), std::string(80, 'x'));
    EXPECT_EQ(screen.rowText(2).substr(0, 6), "xxxxx ");
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.column(), 6);
}

TEST(Screen, CarriageReturnLineFeedAndZero) {
    Screen screen;
    // The zero byte is appended as a char because a string literal converted to std::string would
    // stop at it. CR and LF each end a line on their own.
    screen.print(std::string("ab\rc\nd") + '\0' + "e");
    EXPECT_EQ(screen.rowText(1).substr(0, 3), "ab ");
    EXPECT_EQ(screen.rowText(2).substr(0, 2), "c ");
    EXPECT_EQ(screen.rowText(3).substr(0, 4), "d e ");
    // The cell keeps the byte 0 although rowText shows it as a blank, and it takes up a column.
    EXPECT_EQ(screen.cell(3, 2), 0);
    EXPECT_EQ(screen.column(), 4);
}

TEST(Screen, ScrollsPastRowTwentyFive) {
    Screen screen;
    // The line ends after row25 and row26 each scroll once, which drops row1 and row2 and leaves
    // the bottom row blank.
    for (int i = 1; i <= 26; ++i) screen.printLine("row" + std::to_string(i));
    EXPECT_EQ(screen.cursorRow(), 25);
    EXPECT_EQ(screen.rowText(1).substr(0, 5), "row3 ");
    EXPECT_EQ(screen.rowText(24).substr(0, 5), "row26");
    EXPECT_EQ(screen.rowText(25), std::string(80, ' '));
}

TEST(Screen, ClearAndLocate) {
    Screen screen;
    screen.print("junk");
    screen.clear();
    // An empty screen gives only the 24 separators between its 25 rows, without padding blanks.
    EXPECT_EQ(screen.text(), std::string(24, '\n'));
    EXPECT_EQ(screen.cursorRow(), 1);
    screen.locate(10, 5);
    screen.print("NAZEV SOUBORU");
    EXPECT_EQ(screen.rowText(10).substr(4, 13), "NAZEV SOUBORU");
}

TEST(Screen, TabMovesOrEndsTheLine) {
    Screen screen;
    screen.print("abc");
    screen.tab(45).print("X");
    EXPECT_EQ(screen.rowText(1).substr(44, 1), "X");
    EXPECT_EQ(screen.cursorRow(), 1);

    // Column 50 is already past 45, so the tab goes to column 45 of the next row.
    screen.locate(5, 50);
    screen.tab(45).print("Y");
    EXPECT_EQ(screen.cursorRow(), 6);
    EXPECT_EQ(screen.rowText(6).substr(0, 45), std::string(44, ' ') + "Y");

    // At the target column itself the tab neither moves nor ends the line.
    screen.locate(8, 45);
    screen.tab(45);
    EXPECT_EQ(screen.cursorRow(), 8);
    EXPECT_EQ(screen.column(), 45);
}

}  // namespace
}  // namespace vhfedi
