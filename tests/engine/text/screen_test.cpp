/*
 * Draws on the text screen and compares the result with the fake firmware's console. The drawing
 * functions change a working buffer and ScreenFlush carries the differences to the console, so a
 * test draws, flushes and then reads cells or the transcript. The fixture flushes a cleared screen
 * first, so that each test starts with buffer and console in agreement.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/text/draw.h"
#include "engine/text/layout.h"
#include "tests/engine/text_screen.h"

namespace ovani {
namespace {

class TextScreen : public testing::Test {
protected:
    TextScreen() {
        test::StartTextScreen(firmware);
        ScreenClear();
        ScreenFlush();
    }

    // Empties the transcript first, so the result is what this one flush wrote.
    std::u16string Flush() {
        console.transcript.clear();
        ScreenFlush();
        return console.transcript;
    }

    fake::Firmware& firmware = fake::PowerOn();
    fake::TextConsole& console = firmware.console;
};

TEST_F(TextScreen, ASecondFlushWritesNothing) {
    ScreenDrawFrame({10, 5, 20, 4}, 0x1F, {.border = true, .shadow = true});
    EXPECT_NE(Flush(), u"");
    EXPECT_EQ(Flush(), u"");
    ScreenDrawFrame({10, 5, 20, 4}, 0x1F, {.border = true, .shadow = true});
    EXPECT_EQ(Flush(), u"");
}

TEST_F(TextScreen, SkipsMoreThanTenUnchangedCells) {
    // The eleven unchanged cells before the x are jumped over, while the ten before the y are
    // written out as blanks.
    ScreenWriteText(11, 0, u"x", kKeepAttribute);
    EXPECT_EQ(Flush(), u"x");
    ScreenWriteText(10, 1, u"y", kKeepAttribute);
    EXPECT_EQ(Flush(), u"          y");
}

TEST_F(TextScreen, WhatIsDrawnAgainAfterAClearShowsAgain) {
    // The unary plus turns each lambda into a function pointer, which gives the list one element
    // type. A clear must also reset what the flush compares with, or the second Hello would count
    // as unchanged and stay invisible.
    for (void (*clear)() : {ScreenClear, +[] { ScreenSelectTextMode(); }, +[] { ScreenClearConsole(0x0F); }}) {
        ScreenWriteText(3, 3, u"Hello", 0x1F);
        ScreenFlush();
        clear();
        ASSERT_FALSE(console.Shows(u"Hello"));
        ScreenWriteText(3, 3, u"Hello", 0x1F);
        ScreenFlush();
        EXPECT_TRUE(console.Shows(u"Hello"));
    }
}

TEST_F(TextScreen, ObeysColorSequencesAndSkipsWidthMarkers) {
    // The literal is split because the b would otherwise be read as one more hexadecimal digit of
    // the escape before it. Bright white on blue gives b the attribute 0x1F, and the empty
    // sequence takes c back to 0x07.
    ScreenWriteText(0, 0,
                    u"a\x1B[1;37;44m\xFFF1"
                    u"b\x1B[mc",
                    0x07);
    ScreenFlush();
    EXPECT_EQ(console.Row(0), u"abc");
    EXPECT_EQ(console.At(1, 0).attribute, 0x1F);
    EXPECT_EQ(console.At(2, 0).attribute, 0x07);
}

TEST_F(TextScreen, ACharacterWithoutAGlyphKeepsItsCell) {
    firmware.font.missing = u"ж";
    ScreenWriteText(0, 0, u"aжb", kPlainAttribute);
    ScreenFlush();
    EXPECT_EQ(console.Row(0), u"a?b");
}

TEST_F(TextScreen, AFillSparesTheLastRowAndColumn) {
    // Clipped to columns 0 to 98 and rows 0 to 29 of the 100 by 31 screen.
    ScreenFillArea({-5, -5, 500, 500}, 0x40);
    ScreenFlush();
    EXPECT_EQ(console.At(98, 29).attribute, 0x40);
    EXPECT_EQ(console.At(99, 29).attribute, 0x07);
    EXPECT_EQ(console.At(98, 30).attribute, 0x07);
}

TEST_F(TextScreen, FallsBackToTheSmallestModeWhenItsOwnIsMissing) {
    ScreenSetSize(90, 30);
    EXPECT_EQ(ScreenSelectTextMode(), Status::Success);
    EXPECT_EQ(console.mode.mode, 0);
    EXPECT_EQ(ScreenColumns(), 80);
    EXPECT_EQ(ScreenRows(), 24);
}

// Wide glyphs over narrow ones and the reverse, drawing beyond every edge, and the shortcuts of the flush, together.
TEST_F(TextScreen, TheConsoleFollowsAnyDrawingAndNeverScrolls) {
    std::minstd_rand random(1);
    // Both ends are included, so pick(0, 5) reaches the six characters of the string below, line
    // feed and wide glyphs among them.
    const auto pick = [&random](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
    for (int step = 0; step < 300; ++step) {
        const CellArea area{pick(-5, 105), pick(26, 32), pick(0, 40), pick(0, 3)};
        const TextAttribute attribute = pick(0, 5) == 0 ? 0x1F : 0x07;
        std::u16string text;
        for (int i = pick(1, 30); i > 0; --i) text += u"ab 中文\n"[pick(0, 5)];
        if (pick(0, 4) == 0) ScreenDrawFrame(area, attribute, {.border = true, .shadow = true});
        ScreenWriteText(area.column, area.row, text, attribute);
        ScreenFlush();

        ASSERT_EQ(console.scrolls, 0u);
        for (int row = 26; row < 31; ++row) {
            const ScreenRow& cells = ScreenWorkingBuffer()[row];
            // Advances by the width of the glyph, so the second cell of a wide one is not
            // compared.
            for (int column = 0; column < 98; column += GlyphCells(cells[column].character)) {
                ASSERT_EQ(console.At(column, row).character, std::max(cells[column].character, u' ')) << step;
                ASSERT_EQ(console.At(column, row).attribute, cells[column].attribute) << step;
            }
        }
    }
}

}  // namespace
}  // namespace ovani
