// The list of changes at F10 over a form of thousands of questions.
#include "setupui/exit/change_list.h"

#include <gmock/gmock.h>

#include "engine/forms/tables.h"
#include "engine/variables/cache.h"
#include "include/engine_variable_index.h"
#include "platform/base/format.h"
#include "setupui/questions/form_ids.h"
#include "setupui/session/session.h"
#include "tests/setupui/forms_fixture.h"
#include "tests/support/work_meter.h"

namespace ovani::test {
namespace {

using ChangeList = FormsTest;

// Every switch of the page is changed; the last two ask the same of the same byte, and so make one line.
TEST_F(ChangeList, TenTimesTheChangesTakeAboutTenTimesTheWork) {
    constexpr uint16_t kLargePage = 10060;
    constexpr uint16_t kSwitches = 2000;
    ifr::Opcodes switches;
    for (uint16_t i = 0; i < kSwitches; ++i) {
        const auto offset = static_cast<uint16_t>(i % kStoreSize);
        const ifr::Question question{.id = static_cast<uint16_t>(100 + i),
                                     .store = kStore,
                                     .offset = offset,
                                     .prompt = Text(i + 1 == kSwitches ? u"Switch 0" : Format(u"Switch %d", i)),
                                     .help = Text(u"About it")};
        switches.push_back(ifr::Checkbox(question));
    }
    Open({Form(form::kMain, u"Main", {Link(u"Many switches", kLargePage)}), Form(kLargePage, u"Switches", switches)});
    for (uint8_t& value : WorkingCache().Entry(var::kSetup)) value = 1;

    // The first 200 questions alone, and then all of them.
    PageRecord& page = *FindSetupPageByFormId(kLargePage);
    const std::deque<ControlRecord> all = page.controls;
    const auto listFirst = [&](size_t count) {
        page.controls.assign(all.begin(), all.begin() + count);
        std::vector<std::u16string> lines;
        const uint64_t steps = StepsOf([&] { lines = BuildChangeList(EntrySnapshot()); });
        return std::pair(lines, steps);
    };
    const auto [small, smallSteps] = listFirst(200);
    EXPECT_EQ(small.size(), 200u);
    const auto [large, largeSteps] = listFirst(kSwitches);
    EXPECT_EQ(large.size(), kSwitches - 1u);
    EXPECT_EQ(large.front(), u"Switch 0 [Disabled]->[Enabled]");
    EXPECT_EQ(large.back(), u"Switch 1998 [Disabled]->[Enabled]");
    EXPECT_LE(largeSteps, 12 * smallSteps);
}

}  // namespace
}  // namespace ovani::test
