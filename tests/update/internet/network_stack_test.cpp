/*
 * Checks when EnsureNetworkStackEnabled leaves the firmware's settings alone, when it changes them
 * and resets, and when it gives up. Store lays down the variables, Ensure makes the call inside
 * the fake firmware and reports whether the run returned or ended in a reset, and the tests then
 * look at the variables, the write log and the reset type. The consent callback counts its calls
 * in asked and replies with answer, so a test sets answer before it calls Ensure.
 */
#include <gmock/gmock.h>

#include "include/variables/network_stack.h"
#include "include/variables/setup.h"
#include "include/variables/update_request.h"
#include "tests/fake/firmware.h"
#include "update/internet/network_stack.h"

namespace ovani {
namespace {

class NetworkStack : public testing::Test {
protected:
    fake::Firmware& firmware = fake::PowerOn();
    unsigned asked = 0;
    bool answer = true;

    void Store(uint8_t enabled, CsmState csm, OptionRomPolicy network) {
        firmware.variables.Put(NetworkStackVariable{.enabled = enabled});
        SetupVariable setup{};
        setup.csm = csm;
        setup.optionRoms.network = network;
        setup.startInEasyMode = 1;
        firmware.variables.Put(setup);
    }

    fake::State Ensure(bool* enabled = nullptr) {
        return firmware.Run([&] {
            const bool result = EnsureNetworkStackEnabled([&] {
                ++asked;
                return answer;
            });
            // A reset ends the run before this line, so the caller's value stays as it was. Tests
            // that expect a return preset the opposite value to notice that.
            if (enabled) *enabled = result;
        });
    }

    Bytes Request() { return firmware.variables.Data(UpdateRequest::kName, UpdateRequest::kGuid); }
};

TEST_F(NetworkStack, IsLeftAloneWhenItIsOn) {
    // A Legacy policy counts as on while the CSM is disabled; it takes Legacy with the CSM enabled
    // to need a change, as in the next test.
    for (const auto& [csm, network] : {std::pair{CsmState::Disabled, OptionRomPolicy::Legacy},
                                       std::pair{CsmState::Enabled, OptionRomPolicy::Uefi}}) {
        Store(1, csm, network);
        bool enabled = false;
        EXPECT_EQ(Ensure(&enabled), fake::State::Returned);
        EXPECT_TRUE(enabled);
    }
    EXPECT_EQ(asked, 0u);
    EXPECT_TRUE(firmware.variables.writeLog.empty());
}

TEST_F(NetworkStack, IsTurnedOnWithAResetThatOpensTheFlashUtility) {
    Store(1, CsmState::Enabled, OptionRomPolicy::Legacy);
    EXPECT_EQ(Ensure(), fake::State::Reset);
    EXPECT_EQ(firmware.resetType, efi::ResetType::Cold);
    EXPECT_EQ(firmware.variables.Get<NetworkStackVariable>().enabled, 1);
    const auto setup = firmware.variables.Get<SetupVariable>();
    EXPECT_EQ(setup.optionRoms.network, OptionRomPolicy::Uefi);
    EXPECT_EQ(setup.startInEasyMode, 1);  // the other settings stay
    EXPECT_EQ(Request(), Bytes{UpdateRequest::kRequested});
}

TEST_F(NetworkStack, StaysOffWhenTheUserDeclines) {
    Store(0, CsmState::Disabled, OptionRomPolicy::Uefi);
    answer = false;
    bool enabled = true;
    EXPECT_EQ(Ensure(&enabled), fake::State::Returned);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(asked, 1u);
    EXPECT_TRUE(firmware.variables.writeLog.empty());
}

TEST_F(NetworkStack, WritesNoSetupItCouldNotReadAndDoesNotResetAfterAFailedWrite) {
    // No SetupVariable is stored here, so the stack is turned on without one being created.
    firmware.variables.Put(NetworkStackVariable{.enabled = 0});
    EXPECT_EQ(Ensure(), fake::State::Reset);
    EXPECT_TRUE(firmware.variables.Data(SetupVariable::kName, SetupVariable::kGuid).empty());
    EXPECT_EQ(firmware.variables.Get<NetworkStackVariable>().enabled, 1);

    // The first run left a reset type behind, which would fail the last check.
    firmware.resetType.reset();
    Store(0, CsmState::Disabled, OptionRomPolicy::Uefi);
    firmware.variables.Erase(UpdateRequest::kName, UpdateRequest::kGuid);
    firmware.variables.FailWrites(UpdateRequest::kName);
    bool enabled = true;
    EXPECT_EQ(Ensure(&enabled), fake::State::Returned);
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(firmware.resetType);
}

}  // namespace
}  // namespace ovani
