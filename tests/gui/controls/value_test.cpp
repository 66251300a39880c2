/*
 * Checks the conversions between what a control stores and what it shows: values to text and back,
 * distances scaled to the screen, markup inside option texts, and stepping within number ranges.
 * Most tests are tables of input and expected result, and they need neither a screen nor widgets.
 * Numbers travel as 64-bit patterns, and the type passed along decides how many bits count and
 * whether there is a sign. An empty optional or an empty value means that the input was refused.
 */
#include "gui/controls/value.h"

#include <gtest/gtest.h>

#include "gui/controls/attributes.h"
#include "gui/controls/number_range.h"
#include "gui/controls/option_text.h"

namespace ovani {
namespace {

using enum GuiValueType;
using enum DisplayBase;

constexpr uint64_t kAllOnes = ~uint64_t{0};

// The value is first cut to the width of its type, so 0x1FF as Unsigned8 gives 255. A signed type
// then extends its sign to 64 bits, which is why 0xFF as Signed8 is -1 in decimal and sixteen F
// digits in hexadecimal. Dates are printed as they are, without a check of their ranges. A value
// of the wrong kind for the type, such as a number for Date, gives no text.
TEST(ValueText, FormatsEachTypeWithItsWidthAndSign) {
    const efi::Time time{.year = 2024, .month = 3, .day = 5, .hour = 7, .minute = 8, .second = 9};
    const efi::Time garbage{.year = 65535, .month = 255, .day = 255};
    const struct {
        GuiValue value;
        GuiValueType type;
        DisplayBase base;
        std::optional<std::u16string> text;
    } cases[] = {
        {0x1FF, Unsigned8, UnsignedDecimal, u"255"},
        {0xFF, Signed8, SignedDecimal, u"-1"},
        {0xFF, Signed8, Hexadecimal, u"FFFFFFFFFFFFFFFF"},
        {0x8000, Signed16, SignedDecimal, u"-32768"},
        {kAllOnes, Unsigned64, UnsignedDecimal, u"18446744073709551615"},
        {INT64_MIN, Signed64, SignedDecimal, u"-9223372036854775808"},
        {0xBEEF, Unsigned32, Hexadecimal, u"BEEF"},
        {2, Flag, SignedDecimal, u"1"},
        {time, Date, SignedDecimal, u"03/05/2024"},
        {time, Time, SignedDecimal, u"07:08:09"},
        {time, HourMinute, SignedDecimal, u"07:08"},
        {garbage, Date, SignedDecimal, u"255/255/65535"},
        {u"Auto", OneOf, SignedDecimal, u"Auto"},
        {u"Auto", Readout, SignedDecimal, std::nullopt},
        {{}, Unsigned8, SignedDecimal, std::nullopt},
        {7, Date, SignedDecimal, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SetupValueToText(c.value, c.type, c.base), c.text);
}

// Parsing refuses only what does not fit into 64 bits; the narrower width of the type is not
// applied, so "300" as Unsigned8 stays 300. Leading spaces and trailing letters are skipped, and a
// text without digits gives 0, but "0x10" is refused in hexadecimal.
TEST(ValueText, ParsesAllSixtyFourBitsAndRefusesOverflow) {
    const struct {
        const char16_t* text;
        GuiValueType type;
        DisplayBase base;
        GuiValue value;
    } cases[] = {
        {u"  -12abc", Signed8, SignedDecimal, -12},
        {u"300", Unsigned8, UnsignedDecimal, 300},
        {u"none", Unsigned8, UnsignedDecimal, 0},
        {u"18446744073709551615", Unsigned64, UnsignedDecimal, kAllOnes},
        {u"18446744073709551616", Unsigned64, UnsignedDecimal, {}},
        {u"9223372036854775808", Signed64, SignedDecimal, {}},
        {u"-9223372036854775808", Signed64, SignedDecimal, INT64_MIN},
        {u"-9223372036854775809", Signed64, SignedDecimal, {}},
        {u"fF", Unsigned8, Hexadecimal, 255},
        {u"0x10", Unsigned8, Hexadecimal, {}},
        {u"FFFFFFFFFFFFFFFF", Unsigned64, Hexadecimal, kAllOnes},
        {u"10000000000000005", Unsigned64, Hexadecimal, {}},
        {u"12", Password, SignedDecimal, u"12"},
        {u"1", Flag, SignedDecimal, {}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(SetupTextToValue(c.text, c.type, c.base) == c.value) << testing::PrintToString(c.text);
    }
}

// 0xFB as Signed8 is -5, which counts as two characters, while 0 counts as none.
TEST(ValueText, CountsTheSignButNotZero) {
    EXPECT_EQ(CountValueDigits(0xFB, SignedDecimal, Signed8), 2u);
    EXPECT_EQ(CountValueDigits(255, Hexadecimal, Unsigned8), 2u);
    EXPECT_EQ(CountValueDigits(0, UnsignedDecimal, Unsigned8), 0u);
}

// -10 * 1.875 is -18.75 and becomes -18; 786 * 1.40625 is 1105.3 and becomes 1105. ListGap is not
// scaled at all.
TEST(Attributes, ScalesDistancesTowardZeroAndLeavesTheRest) {
    const auto scaled = [](AttributeNode node) { return node.Scaled(1.875f, 1.40625f).Number(); };
    EXPECT_EQ(scaled({Attribute::X, -10}), -18);
    EXPECT_EQ(scaled({Attribute::Height, 786}), 1105);
    EXPECT_EQ(scaled({Attribute::ListGap, 10}), 10);
}

// The fields are found by position: the length at column 4, the colours at 7 and 16, the text at
// 25. The length 05 cuts "Hello World" down to "Hello".
TEST(OptionText, ReadsMarkupByColumn) {
    const auto markup = ParseColourMarkup(u"[:C 05 FFFF0000 FF0000ff Hello World");
    ASSERT_TRUE(markup);
    EXPECT_EQ(markup->text, u"Hello");
    EXPECT_EQ(markup->textColor, 0xFFFF0000);
    EXPECT_EQ(markup->backgroundColor, 0xFF000000) << "lower-case digits count as 0";
}

TEST(NumberRange, StepsByTheWholeStepAndNeverPastABound) {
    constexpr uint64_t kWideStep = uint64_t{5} << 40;  // more than 32 bits hold
    const NumberRange wide({.minimum = 0, .maximum = kAllOnes, .step = kWideStep}, Unsigned64);
    EXPECT_EQ(wide.StepUp(7), 7 + kWideStep);
    // A step that would pass the bound leaves the value where it is instead of moving it to the
    // bound.
    EXPECT_EQ(wide.StepUp(kAllOnes - 3), kAllOnes - 3);
    EXPECT_EQ(wide.Snap(kWideStep + 9), kWideStep);

    // Negative numbers are passed sign-extended to 64 bits, although the range above gives its
    // minimum as the byte 0x9C.
    const auto number = [](int64_t value) { return static_cast<uint64_t>(value); };
    const NumberRange signedByte({.minimum = 0x9C, .maximum = 100, .step = 7}, Signed8);  // -100 to 100
    EXPECT_TRUE(signedByte.HasNegatives());
    EXPECT_TRUE(signedByte.Contains(number(-100)));
    EXPECT_FALSE(signedByte.Contains(101));
    EXPECT_EQ(signedByte.StepDown(number(-93)), number(-100));
    // -95 - 7 would be -102, below -100, so nothing moves; 95 + 7 fails at the upper bound in the
    // same way.
    EXPECT_EQ(signedByte.StepDown(number(-95)), number(-95));
    EXPECT_EQ(signedByte.StepUp(95), 95U);
}

// Tries every prefix of a marked text. Markup counts only once its header is complete, 25
// characters for a colour and 13 for a status. The length FF claims more text than there is, so
// the result has to end with the string.
TEST(OptionText, NeverReadsPastATruncatedText) {
    const std::u16string markup = u"[:C FF FFFF0000 FF000000 Hi";
    for (size_t length = 0; length <= markup.size(); ++length) {
        const std::u16string text = markup.substr(0, length);
        const auto parsed = ParseColourMarkup(text);
        ASSERT_EQ(parsed.has_value(), length >= 25);
        EXPECT_EQ(parsed ? parsed->text.size() : 0, length >= 25 ? length - 25 : 0);
    }
    const std::u16string marker = u"[:S FF R    ]Bad";
    for (size_t length = 0; length <= marker.size(); ++length) {
        const OneOfOptions options{{u"On", u"Off", marker.substr(0, length)}};
        const auto found = FindStatusMarker(options);
        ASSERT_EQ(found.has_value(), length >= 13);
        EXPECT_EQ(found ? found->text.size() : 0, length >= 13 ? length - 13 : 0);
    }
}

}  // namespace
}  // namespace ovani
