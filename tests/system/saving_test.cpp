// Saving, with the reference board's own forms and variables.
#include <map>

#include "engine/core/hooks.h"
#include "engine/core/startup.h"
#include "engine/expressions/conditions.h"
#include "engine/forms/tables.h"
#include "engine/variables/save.h"
#include "platform/base/strings.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

class BoardSaving : public SystemTest {
protected:
    // Volatile variables are left out, since they may change without anything being stored for
    // good. The key is the name alone, so two variables of one name under different GUIDs would
    // share an entry.
    std::map<std::string, Bytes> LastingVariables() const {
        std::map<std::string, Bytes> store;
        for (const fake::Variable& variable : firmware.variables.All()) {
            if (variable.attributes & efi::kVariableNonVolatile) store[Narrow(variable.name)] = variable.data;
        }
        return store;
    }
};

TEST_F(BoardSaving, LookingAtEverythingAndLoadingDefaultsStoresNothing) {
    StartDriver();
    // Taken before the forms are loaded, so that a write made while loading them would show as
    // well.
    const auto before = LastingVariables();
    LoadForms();
    for (const PageRecord& page : Tables().pages) {
        for (const ControlRecord& control : page.controls) EvaluateControlConditions(control);
    }
    EXPECT_FALSE(Changes().valuesChanged);
    HookCallWithArgs(hook::kLoadDefaults, nullptr, StandardDefaults(), nullptr);
    // Shows that the defaults really were loaded. Otherwise an unchanged store would prove
    // nothing.
    EXPECT_TRUE(Changes().resetRequired);
    SetupEngineCleanup(Status::Success);
    EXPECT_EQ(LastingVariables(), before);
}

TEST_F(BoardSaving, EachWriteThatFailsIsReportedAndTheOthersGoOn) {
    LoadForms();
    firmware.variables.writeLog.clear();
    // A save without failures comes first, to learn which variables are written and in what order.
    ASSERT_EQ(SaveAllVariables(), Status::Success);
    const std::vector<std::u16string> written = firmware.variables.writeLog;
    // Keeps the loop below from passing just because there was nothing to go through.
    ASSERT_GT(written.size(), 3u);

    for (const std::u16string& name : written) {
        if (name == u"SetUpdateCountVar") continue;  // the board counts saves after them, and a save does not wait
        SCOPED_TRACE(Narrow(name));
        firmware.variables.writeLog.clear();
        firmware.variables.FailWrites(name);
        EXPECT_EQ(SaveAllVariables(), Status::DeviceError);
        // The failed write is in the log too, so an equal log means that the writes after it were
        // still tried, in the same order.
        EXPECT_EQ(firmware.variables.writeLog, written);
        // Success lifts the failure, so that each round has exactly one failing variable.
        firmware.variables.FailWrites(name, Status::Success);
    }
}

TEST_F(BoardSaving, EverySaveIsCounted) {
    LoadForms();
    const Guid counter = MakeGuid("81C76078-BFDE-4368-9790-570914C01A65");
    ASSERT_EQ(SaveAllVariables(), Status::Success);
    ASSERT_EQ(SaveAllVariables(), Status::Success);
    // Two saves give 2, stored as four bytes with the lowest first.
    EXPECT_EQ(firmware.variables.Data(u"SetUpdateCountVar", counter), (Bytes{2, 0, 0, 0}));
    EXPECT_EQ(firmware.variables.Find(u"SetUpdateCountVar", counter)->attributes, efi::kVariableNvBsRt);
}

}  // namespace
}  // namespace ovani::test
