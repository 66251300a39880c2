#include "engine/text/layout.h"

#include <gtest/gtest.h>

#include "engine/text/color_sequence.h"
#include "engine/text/numbers.h"
#include "tests/fake/firmware.h"

namespace ovani {
namespace {

using Lines = std::vector<std::u16string>;

TEST(TextLayout, WrapsAtBlanksAndCutsWhatHasNone) {
    fake::PowerOn();
    const struct {
        std::u16string text;
        int width;
        Lines lines;
    } cases[] = {
        {u"one two three", 7, {u"one two", u"three"}},
        {u"abcdefgh", 3, {u"abc", u"def", u"gh"}},
        {u" abcd", 3, {u" ab", u"cd"}},
        {u"a\r\nb\rc\n\nd\n", 9, {u"a", u"b", u"c", u"", u"d"}},
        {u"中文字", 5, {u"中文", u"字"}},
        {u"中文", 1, {u"中", u"文"}},
        {u"ab", 0, {u"a", u"b"}},
        {u"", 5, {}},
        {u"\x1B[1;31;40mred text\nmore", 4, {u"\x1B[1;31;40mred", u"\x1B[1;31;40mtext", u"\x1B[1;31;40mmore"}},
        // A blank inside a colour sequence is no place to break.
        {u"\x1B[1; 7;44mred text", 4, {u"\x1B[1; 7;44mred", u"\x1B[1; 7;44mtext"}},
    };
    for (const auto& c : cases) EXPECT_EQ(WrapText(c.text, c.width), c.lines);
    EXPECT_EQ(WrapText(u"\x1B[1;31;40m" + std::u16string(5000, u'x'), 1).size(), 5000u);
}

TEST(TextLayout, EllipsisStaysWithinTheWidth) {
    fake::PowerOn();
    EXPECT_EQ(Ellipsize(u"abcdef", 6), u"abcdef");
    EXPECT_EQ(Ellipsize(u"abcdefg", 6), u"abc...");
    EXPECT_EQ(Ellipsize(u"中文中文", 6), u"中...");
    EXPECT_EQ(Ellipsize(u"abcdefg", 2), u"..");
}

TEST(ColorSequences, ChangeOnlyThePartsThatTheyGive) {
    EXPECT_EQ(ParseColorSequence(u"\x1B[1;37;44mx")->AppliedTo(0x07), 0x1F);
    EXPECT_EQ(ParseColorSequence(u"\x1B[0;;m")->AppliedTo(0x4E), 0x46);
    EXPECT_EQ(ParseColorSequence(u"\x1B[;44;m")->AppliedTo(0x47), 0x40);
    EXPECT_EQ(ParseColorSequence(u"\x1B[m")->AppliedTo(0x71), 0x71);
    EXPECT_FALSE(ParseColorSequence(u"\x1B[123456789m"));
    EXPECT_FALSE(ParseColorSequence(u"\x1B[1;3"));
    EXPECT_EQ(StripColorSequences(u"a\x1B[1;31;40m\x1B[mb\\x1b[0;37;40mc\x1B[1;"), u"abc");
}

TEST(TextToNumber, ReadsLeadingDigitsAndSaturates) {
    EXPECT_EQ(TextToNumber(u"12a", NumberBase::Decimal), 12u);
    EXPECT_EQ(TextToNumber(u"1aZ", NumberBase::Hexadecimal), 0x1Au);
    EXPECT_EQ(TextToNumber(u"-12", NumberBase::SignedDecimal), static_cast<uint64_t>(-12));
    EXPECT_EQ(TextToNumber(u"12", NumberBase{8}), 0u);
    EXPECT_EQ(TextToNumber(u"18446744073709551617", NumberBase::Decimal), UINT64_MAX);
    EXPECT_EQ(TextToNumber(u"10000000000000001", NumberBase::Hexadecimal), UINT64_MAX);
    EXPECT_EQ(TextToNumber(u"-99999999999999999999", NumberBase::SignedDecimal), static_cast<uint64_t>(INT64_MIN));
    EXPECT_EQ(TextToNumber(u"9223372036854775808", NumberBase::SignedDecimal), static_cast<uint64_t>(INT64_MAX));
}

}  // namespace
}  // namespace ovani
