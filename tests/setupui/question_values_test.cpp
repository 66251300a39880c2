// How the graphical setup's new value of a question reaches the edit cache and the question's driver.
#include "setupui/questions/question_values.h"

#include "engine/core/hooks.h"
#include "engine/variables/cache.h"
#include "tests/engine/values/values_fixture.h"

namespace ovani::test {
namespace {

using namespace ifr;
using Call = ScriptedDriver::Call;

// Counts the runs of the field-set hook, to show that a refused value does not announce a change.
int settingsChanged = 0;
void CountSettingChange() { ++settingsChanged; }

using QuestionValues = ValuesTest;

TEST_F(QuestionValues, ADateThatTheDriverRefusesLeavesNoChange) {
    static constexpr HookEntry kHooks[] = {Register<CountSettingChange>(hook::kVariableFieldSet)};
    SetHookTable(kHooks);
    StoreData(ToBytes(BytesOf(efi::IfrDateValue{2030, 6, 10})));
    Open({QuestionOp(IfrOp::Date, {.id = 1, .store = kData, .flags = efi::kIfrQuestionCallback},
                     efi::kIfrStorageNormal)});
    const efi::Time next{.year = 2031, .month = 7, .day = 20};
    // The refusal comes first, while the stored year is still 2030. The accepted round then starts
    // from that same unchanged date.
    for (const Status answer : {Status::AccessDenied, Status::Success}) {
        // Only the Changing call gets the answer under test. The driver's other calls succeed, so
        // they cannot be the cause of a refusal.
        driver.onCall = [answer](const Call& call) {
            return call.action == efi::BrowserAction::Changing ? answer : Status::Success;
        };
        Changes() = {};
        settingsChanged = 0;
        const bool accepted = Succeeded(answer);
        EXPECT_EQ(CommitQuestionValue(Question(1), GuiValue(next)), answer);
        EXPECT_EQ(ReadAt<efi::IfrDateValue>(Field(1))->year, accepted ? 2031 : 2030);
        // An accepted date runs the hook once, although year, month and day all change.
        EXPECT_EQ(std::pair(Changes().valuesChanged, settingsChanged), std::pair(accepted, accepted ? 1 : 0));
    }
}

}  // namespace
}  // namespace ovani::test
