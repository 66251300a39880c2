/*
 * Checks how an update index is parsed into entries and how the newest is chosen, and that IPv4
 * text is read strictly. Entry writes one block of version, date and path, and the tests join such
 * blocks or leave out a part.
 */
#include <gmock/gmock.h>

#include "update/net/addressing.h"
#include "update/net/update_index.h"

namespace ovani::net {
namespace {

std::string Entry(std::string_view version, std::string_view path, std::string_view end = "\r\n") {
    std::string text;
    text.append("<version>\t ").append(version).append(end);
    text.append("<release-date> 28/12/2026").append(end);
    text.append("<path>").append(path).append(end);
    return text;
}

TEST(UpdateIndex, OffersTheHighestVersionWithItsOwnFile) {
    // The highest version stands in the middle, so taking the first or last entry would fail.
    const std::string text =
        Entry("1301", "\\fw\\bd\\B1301.zip") + Entry("1401", "\\fw\\bd\\B1401.zip") + Entry("1350", "/fw/bd/B1350.zip");
    const UpdateIndex index = ParseUpdateIndex(text);
    ASSERT_EQ(index.entries.size(), 3u);
    const IdxEntry* newest = index.Newest();
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->version, 1401u);
    EXPECT_EQ(newest->name, u"B1401.zip");
    EXPECT_EQ(newest->romPath, u"\\fw\\bd");
    EXPECT_EQ(newest->day, 28);
    EXPECT_EQ(newest->month, 12);
    // The year is kept as one byte: 2026 + 48 is 2074, and 2074 modulo 256 is 26.
    EXPECT_EQ(newest->year, (2026 + 48) % 256);
    EXPECT_EQ(index.entries[2].romPath, u"/fw/bd");
}

TEST(UpdateIndex, ReadsNamesEndedByABareLineFeed) {
    const UpdateIndex index = ParseUpdateIndex(Entry("1401", "\\fw\\bd\\X.zip", "\n"));
    ASSERT_TRUE(index.Newest());
    EXPECT_EQ(index.Newest()->name, u"X.zip");
}

TEST(UpdateIndex, CountsOnlyCompleteEntries) {
    std::string many;
    for (int i = 0; i < 21; ++i) many += Entry(std::to_string(1000 + i), "/f/N" + std::to_string(i) + ".zip");
    EXPECT_EQ(ParseUpdateIndex(many).entries.size(), kMostIndexEntries);

    // 9999 would be the newest version if an entry without a path counted.
    const UpdateIndex incomplete = ParseUpdateIndex(Entry("1301", "/f/A.zip") + "<version> 9999\r\n");
    ASSERT_EQ(incomplete.entries.size(), 1u);
    EXPECT_EQ(incomplete.Newest()->version, 1301u);

    // The path in the last text has no directory, so its entry is dropped.
    for (const std::string_view text : {"", "nothing here", "<version> 1\r\n<release-date> 1/1/2020\r\n<path>none\r\n"})
        EXPECT_FALSE(ParseUpdateIndex(text).Newest()) << text;
}

TEST(Ipv4Text, ParsesOnlyFourOctets) {
    // Surrounding blanks and line ends are accepted, but a trailing letter is not.
    EXPECT_EQ(ParseIpv4(" 10.0.0.1\r\n"), (Ipv4Address{{10, 0, 0, 1}}));
    for (const std::string_view text : {"10.0.0", "256.1.1.1", "1.2.3.4.5", "1..2.3", "1.2.3.4x", ""})
        EXPECT_FALSE(ParseIpv4(text)) << text;
}

}  // namespace
}  // namespace ovani::net
