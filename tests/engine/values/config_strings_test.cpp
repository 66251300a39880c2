/*
 * Checks the text form in which setup values travel, in both directions. The first test builds
 * strings from bytes, the second reads one value back at a requested width, and the third splits a
 * string of several blocks for a variable of known size. The digits are hexadecimal with the
 * highest byte first, while the bytes in memory have the lowest first, so the expected values look
 * reversed.
 */
#include "engine/variables/config_strings.h"

#include <gtest/gtest.h>

namespace ovani {
namespace {

const std::u16string kHeader = u"GUID=00&NAME=0041&PATH=7fff0400";

TEST(ConfigStrings, WritesTheDigitsThatPeersExpect) {
    // The GUID goes out in memory order, so 00112233 becomes 33221100, but a name character is
    // written as a number: U+4E2D becomes 4e2d.
    EXPECT_EQ(
        ConfigHdrFormat(MakeGuid("00112233-4455-6677-8899-AABBCCDDEEFF"), u"Setup\u4E2D", Bytes{0x7F, 0xFF, 4, 0}),
        u"GUID=33221100554477668899aabbccddeeff&NAME=005300650074007500704e2d&PATH=7fff0400");

    std::u16string config;
    ConfigAppendBlock(config, Bytes{0x34, 0x12, 0, 0, 0, 0, 0, 0, 0, 0xAB});
    EXPECT_EQ(config, u"&OFFSET=0&WIDTH=a&VALUE=AB000000000000001234");

    config.clear();
    ConfigAppendNamedValue(config, u"Name", Bytes{7, 0, 0, 0});
    // The text ends at its zero character, so the 'x' behind it is not sent. Each call writes its
    // own & on both sides, hence the double one.
    ConfigAppendNamedValue(config, u"Text", Bytes{'A', 0, 'J', 0, 0, 0, 'x', 0, 0, 0});
    EXPECT_EQ(config, u"&Name=00000007&&Text=0041004A&");
}

TEST(ConfigStrings, AReplyAlwaysHasTheWidthThatWasAskedFor) {
    const std::u16string block = kHeader + u"&OFFSET=0&WIDTH=2&VALUE=";
    EXPECT_EQ(ConfigResultBlock(block + u"1234&GUID=ff", 2), (Bytes{0x34, 0x12}));
    // An odd number of digits in mixed case is still the number 0xABC, and the missing high bytes
    // are zero.
    EXPECT_EQ(ConfigResultBlock(block + u"aBc", 4), (Bytes{0xBC, 0x0A, 0, 0}));
    EXPECT_EQ(ConfigResultBlock(block + u"998877", 1), Bytes{0x77});
    EXPECT_EQ(ConfigResultBlock(kHeader + u"&OFFSET=0&VALUE=12", 1), std::nullopt);
    EXPECT_EQ(ConfigResultBlock(u"OFFSET=0&WIDTH=1&VALUE=12", 1), std::nullopt);

    // "A" also occurs in the header's own words.
    EXPECT_EQ(ConfigResultNamedValue(kHeader + u"&A=0107", u"A", 4), (Bytes{7, 1, 0, 0}));
    // Read as text, each four digits are one character from left to right, and the two digits left
    // over add nothing.
    EXPECT_EQ(ConfigResultNamedValue(kHeader + u"&A=00414e2d00", u"A", 10),
              (Bytes{'A', 0, 0x2D, 0x4E, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ConfigResultNamedValue(kHeader + u"&B=01", u"A", 1), std::nullopt);
}

TEST(ConfigStrings, BlocksAreCutToTheVariable) {
    // The second block's offset does not fit in 64 bits, so the block is dropped. The third has an
    // endless width but starts at 6 of 8 bytes, so two bytes of its value remain.
    const auto blocks = ConfigParseBlocks(kHeader +
                                              u"&OFFSET=1&WIDTH=2&VALUE=7"
                                              u"&OFFSET=ffffffffffffffffff&WIDTH=1&VALUE=1"
                                              u"&OFFSET=6&WIDTH=ffffffffffffffffff&VALUE=030201",
                                          8);
    ASSERT_TRUE(blocks && blocks->size() == 2);
    EXPECT_EQ(std::pair(blocks->at(0).offset, blocks->at(0).data), std::pair(size_t{1}, Bytes{7, 0}));
    EXPECT_EQ(std::pair(blocks->at(1).offset, blocks->at(1).data), std::pair(size_t{6}, Bytes{1, 2}));

    for (const auto* incomplete : {u"", u"&OFFSET=0", u"&OFFSET=0&WIDTH=1", u"&OFFSET=0&WIDTH=1&VALUE="}) {
        EXPECT_FALSE(ConfigParseBlocks(incomplete, 8));
    }
}

}  // namespace
}  // namespace ovani
