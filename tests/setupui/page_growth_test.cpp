// Another driver's form may hold thousands of rows: opening its page, or a one-of's list, must cost work in line with
// them. The work is counted (layouts run, children that lists place, views marked for the screen, entries of the focus
// chain gone over), not timed.
#include "platform/base/strings.h"
#include "setupui/questions/form_ids.h"
#include "tests/gui/page_work.h"
#include "tests/setupui/forms_fixture.h"

namespace ovani::test {
namespace {

using namespace ifr;
using PageGrowth = FormsTest;

constexpr int kSmall = 100;
constexpr int kLarge = 8 * kSmall;
// Eight times the rows, at most eight times the work, and a little for what the smaller case rounds away.
constexpr uint64_t kMostGrowth = 9;
constexpr uint64_t kChainEntriesPerRow = 4;

void ExpectLinear(const PageWork& small, const PageWork& large, const std::string& what) {
    const auto expect = [&](const char* kind, uint64_t few, uint64_t many) {
        EXPECT_GT(few, 0U) << what << ", " << kind;
        EXPECT_LE(many, kMostGrowth * few) << what << ", " << kind << ": " << few << " against " << many;
    };
    expect("arranges", small.arranges, large.arranges);
    expect("children placed", small.childrenPlaced, large.childrenPlaced);
    expect("views marked", small.viewsMarked, large.viewsMarked);
    // The chain is tidied as it doubles, which a ratio of two sizes would see as steps.
    EXPECT_LE(large.chainEntriesRead, kChainEntriesPerRow * kLarge) << what << ", focus chain entries";
}

TEST_F(PageGrowth, APageCostsWorkInLineWithItsRows) {
    const StringId text = Text(u"Some text");
    const auto rows = [&](int count, bool checkboxes) {
        Opcodes body;
        for (int row = 0; row < count; ++row) {
            body.push_back(checkboxes ? Checkbox(Ask(u"Box", static_cast<uint16_t>(row % kStoreSize)))
                                      : ifr::Text(text, text));
        }
        return body;
    };
    Open({Form(form::kMain, u"Main",
               {Link(u"Small text", 2), Link(u"Large text", 3), Link(u"Small boxes", 4), Link(u"Large boxes", 5)}),
          Form(2, u"A", rows(kSmall, false)), Form(3, u"B", rows(kLarge, false)), Form(4, u"C", rows(kSmall, true)),
          Form(5, u"D", rows(kLarge, true))});
    const auto openPage = [&](const char16_t* link) {
        const PageWork work = WorkOf([link] { EnterRow(link); });
        EXPECT_EQ(RowPrompts().size(), static_cast<size_t>(link[0] == u'S' ? kSmall : kLarge));
        firmware.Press(fake::kEsc);
        WaitForRest();
        return work;
    };
    for (const auto& [small, large] : {std::pair(u"Small text", u"Large text"), {u"Small boxes", u"Large boxes"}}) {
        ExpectLinear(openPage(small), openPage(large), ToUtf8(large));
    }
}

TEST_F(PageGrowth, AOneOfsListCostsWorkInLineWithItsOptions) {
    const auto options = [&](int count) {
        Opcodes body;
        for (int option = 0; option < count; ++option) body.push_back(Option(Text(u"Choice"), option, 0, 2));
        return body;
    };
    Open({Form(form::kMain, u"Main",
               {OneOf(Ask(u"Few", 0), options(kSmall), 2), OneOf(Ask(u"Many", 2), options(kLarge), 2)})});
    const auto openList = [](const char16_t* prompt) {
        return WorkOf([prompt] {
            FocusRow(prompt);
            fake::Current().Press(fake::kEnter);
            WaitForRest();
        });
    };
    const PageWork small = openList(u"Few");
    firmware.Press(fake::kEsc);
    WaitForRest();
    ExpectLinear(small, openList(u"Many"), "options");
}

}  // namespace
}  // namespace ovani::test
