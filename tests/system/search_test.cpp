// F9: searching the board's questions by their English prompts, and changing them among the results.
#include <gmock/gmock.h>

#include "platform/base/strings.h"
#include "setupui/search/search_page.h"
#include "tests/setupui/setup_user.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::Not;

constexpr fake::Key kF9{efi::kScanF9, 0}, kF10{efi::kScanF10, 0};

class Search : public SystemTest {
protected:
    ~Search() override {
        if (firmware.GetState() == fake::State::Running) CloseSetup();
    }

    // Expects a running setup. On return the results are on the screen, or the box that explains
    // why there are none.
    void SearchFor(std::u16string_view query) {
        firmware.Press(kF9);
        WaitForRest();
        firmware.Type(query);
        firmware.Press(fake::kEnter);
        WaitForRest();
    }
};

TEST_F(Search, AcceptsTwoCharactersOrOneDigit) {
    // A single character passes just when it is a digit. Two characters pass whatever they are,
    // even two spaces.
    for (const auto* query : {u"", u"a", u"%"}) EXPECT_FALSE(IsSearchableQuery(query)) << ToUtf8(query);
    for (const auto* query : {u"ab", u"7", u"  "}) EXPECT_TRUE(IsSearchableQuery(query)) << ToUtf8(query);
}

TEST_F(Search, ListsEveryMatchOnceInPageOrderIgnoringCase) {
    LoadForms();
    const auto lower = FindMatchingQuestions(u"overclock");
    EXPECT_EQ(lower, FindMatchingQuestions(u"OVERclock"));
    // Without this an empty result would pass the loop below unseen.
    ASSERT_THAT(lower, Not(IsEmpty()));
    // Sorted by page and, within one page, by the address of the record. Both comparisons are
    // strict, so a question listed twice in a row fails as well.
    for (size_t i = 1; i < lower.size(); ++i) {
        const bool ordered =
            lower[i - 1]->page < lower[i]->page || (lower[i - 1]->page == lower[i]->page && lower[i - 1] < lower[i]);
        EXPECT_TRUE(ordered);
    }
    // The results point at the records in the tables and are not copies, so the address is what is
    // compared.
    EXPECT_THAT(lower, Contains(&Control(u"Overclock Tuner")));
    // A common letter finds a great many questions, and the list must stop at its limit. The
    // minimum length is not checked by this function but by IsSearchableQuery.
    EXPECT_THAT(FindMatchingQuestions(u"e"), testing::SizeIs(testing::Le(kMaxSearchResults)));
}

TEST_F(Search, AOneLetterQueryAndAMissAreExplained) {
    EnterSetup();
    SearchFor(u"o");
    EXPECT_TRUE(ShowsText(u"A query requires a minimum of two characters."));
    firmware.Press(fake::kEnter);
    WaitForRest();
    // Closing the box leads back to the search page, which is known by its note, and not out to
    // the tab behind it.
    EXPECT_TRUE(ShowsText(u"Note:"));
    firmware.Press(fake::kEsc);
    WaitForRest();

    SearchFor(u"qqxz");
    EXPECT_TRUE(ShowsText(u"Not Found"));
    EXPECT_TRUE(ShowsText(u"Your Search 'qqxz' did not match any results."));
    firmware.Press(fake::kEnter);
    WaitForRest();
    EXPECT_THAT(RowPrompts(), IsEmpty());
}

TEST_F(Search, AResultIsChangedInPlaceAndListedAtF10) {
    EnterSetup();
    SearchFor(u"overclock tuner");
    SaveScreenshot("search_results");
    EXPECT_THAT(RowPrompts(), Contains(u"Overclock Tuner"));
    ChooseOption(u"Overclock Tuner", u"Manual");
    firmware.Press(fake::kEsc);
    WaitForRest();
    // The note is gone and a row of the first tab shows, so Esc has left the search. The edit made
    // there must still be listed at F10.
    EXPECT_FALSE(ShowsText(u"Note:"));
    EXPECT_TRUE(ShowsText(u"System Language"));
    firmware.Press(kF10);
    WaitForRest();
    EXPECT_TRUE(ShowsText(u"Overclock Tuner"));
}

TEST_F(Search, SearchingAgainReplacesTheRows) {
    EnterSetup();
    SearchFor(u"overclock tuner");
    // A copy of the rows, kept because the second search replaces them on the screen.
    const auto first = RowPrompts();
    firmware.Press(fake::kEsc);
    WaitForRest();
    SearchFor(u"performance boost");
    EXPECT_THAT(RowPrompts(), Contains(u"Performance Boost"));
    EXPECT_THAT(RowPrompts(), Not(Contains(u"Overclock Tuner")));
    // The first search did list the row, so its absence after the second one means that it was
    // removed.
    EXPECT_THAT(first, Contains(u"Overclock Tuner"));
}

}  // namespace
}  // namespace ovani::test
