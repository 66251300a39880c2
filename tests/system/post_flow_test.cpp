// The roads of the POST flow that end elsewhere than in a boot: a nested call, a platform that boots by itself,
// nothing to boot, every option failing, a first password that may not open setup, and the boot menu.
#include <gtest/gtest.h>

#include "engine/boot_order/load_options.h"
#include "engine/browser/hosts.h"
#include "engine/post_state.h"
#include "engine/text/screen.h"
#include "include/protocols/post_services.h"
#include "include/variables/password_record.h"
#include "platform/base/format.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/uefi/device_path_nodes.h"
#include "platform/uefi/legacy_bios.h"
#include "post/flow/boot_popup.h"
#include "post/flow/flow_state.h"
#include "tests/setupui/setup_user.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

// The search resumes one character after each hit, so overlapping hits count too: "aa" in "aaa"
// gives 2. The template deduces Char from a view and does not convert a string to one, which is
// why the callers below build the views themselves.
template <typename Char>
size_t Count(std::basic_string_view<Char> text, std::basic_string_view<Char> part) {
    size_t times = 0;
    for (size_t at = text.find(part); at != text.npos; at = text.find(part, at + 1)) ++times;
    return times;
}

// Compared by TimesPrinted as one unbroken run of characters, so this has to match the flow's
// message to the letter.
constexpr std::u16string_view kNothingBoots = u"Nothing could be booted, and setup cannot open.";

/// In place of the graphical setup: counts its openings, and leaves as saving does, by a reset.
class SetupStandIn final : public SetupHost {
public:
    bool IsRunning() const override { return false; }
    // A reset in UEFI does not come back to its caller, so the opening is counted before it. The
    // return value is there for the signature.
    Status RunGraphicalSetup() override {
        ++openings;
        Runtime().ResetSystem(efi::ResetType::Cold, Status::Success, 0, nullptr);
        return Status::Success;
    }
    void PrepareSetupEntry() override {}
    void ConfirmResetWithoutSaving() override {}
    void ConfirmSaveAndExit() override {}
    void ConfirmExitWithoutSaving() override {}
    void LeaveCurrentForm() override {}
    void ShowAgainAfterDriver() override {}

    int openings = 0;
};

// Outlives the fixture, whose base still closes a setup that a test left open: the flow then comes here and ends.
SetupStandIn standIn;

class PostFlowRoads : public SystemTest {
protected:
    ~PostFlowRoads() override { Hosts().setup = &standIn; }

    // Searches the whole log since the fixture began. A line from an earlier step still counts, so
    // a second occurrence has to be checked with TimesLogged.
    bool Logged(std::string_view line) const { return firmware.debugLog.find(line) != std::string::npos; }
    size_t TimesLogged(std::string_view line) const { return Count(std::string_view(firmware.debugLog), line); }
    /// On the console, wherever its cursor stood.
    size_t TimesPrinted(std::u16string_view text) const {
        return Count(std::u16string_view(firmware.console.transcript), text);
    }
    // The condition looks at the whole log, so a line that is already there meets it at once.
    bool RunUntilLogged(std::string_view line) {
        return firmware.RunUntil([&] { return Logged(line); });
    }

    void PutBootFlow(BootFlow flow) { firmware.variables.Put(kBootFlowName, kBootFlowGuid, BytesOf(flow), 2); }
    BootFlow StoredBootFlow() { return firmware.variables.Get<BootFlow>(kBootFlowName, kBootFlowGuid); }

    /// Options whose files are nowhere, so that each boot attempt fails.
    void PutFailingOptions(const std::vector<uint16_t>& order) {
        // Each number gets its own Boot#### variable, and BootOrder then lists the same numbers in
        // the same order. {1, 2} gives "Gone 1" and "Gone 2" and an order of four bytes, two for
        // each number.
        for (const uint16_t number : order) {
            const LoadOption option{kLoadOptionActive, Format(u"Gone %d", number),
                                    DevicePath().AppendFile(u"\\gone.efi")};
            firmware.variables.Put(OptionVariableName(u"Boot", number), efi::kGlobalVariableGuid, option.ToVariable());
        }
        firmware.variables.Put(u"BootOrder", efi::kGlobalVariableGuid, BytesOfElements(order));
    }

    /// Runs the POST flow, with the stand-in for setup unless the real one is wanted.
    void StartPostFlow(bool realSetup = false) {
        StartDriver();
        standIn.openings = 0;
        if (!realSetup) Hosts().setup = &standIn;
        // The result is written when RunPostFlow returns. A run that ends in a reset leaves the
        // old value, so the tests check for State::Returned before they look at it.
        firmware.Start([this] { result = LocateProtocol<PostServicesProtocol>()->RunPostFlow(); });
    }

    /// Both passwords, and the first one typed at POST: the limited access level.
    void EnterWithTheFirstPassword() {
        // The record starts as zeros, so what follows each copied password stays zero. The
        // passwords are stored in capitals while the test types "user", so it also relies on the
        // prompt not minding the case.
        PasswordRecord record{};
        std::ranges::copy(std::u16string_view(u"USER"), record.user);
        std::ranges::copy(std::u16string_view(u"ADMIN"), record.administrator);
        firmware.variables.Put(record);
        StartPostFlow();
        // A fatal failure in a helper leaves just the helper. The tests therefore call this one
        // inside ASSERT_NO_FATAL_FAILURE, or they would go on without having entered.
        ASSERT_TRUE(Logged("POST: password prompt")) << firmware.debugLog;
        firmware.Type(u"user");
        firmware.Press(fake::kEnter);
        ASSERT_TRUE(RunUntilLogged("POST: access level 1")) << firmware.debugLog;
    }

    // Starts as Success, so an expected Unsupported can come only from the flow itself, while an
    // expected Success also needs the check that the flow returned.
    Status result = Status::Success;
};

TEST_F(PostFlowRoads, ANestedCallEntersSetupAtOnceAndReturnsItsStatus) {
    PostFlow().nesting = 1;  // as inside the platform's own call
    StartPostFlow(true);
    // The flow now stands inside setup and cannot return until CloseSetup. The missing sign-on
    // shows that it came here without the usual start of POST.
    ASSERT_TRUE(RunUntilLogged("Setup opened")) << firmware.debugLog;
    EXPECT_FALSE(Logged("POST: sign-on"));
    CloseSetup();
    ASSERT_EQ(firmware.Finish(), fake::State::Returned);
    EXPECT_EQ(result, Status::Success);
    // The outer call's count must survive: a flow that left its own count behind would give 2, and
    // one that cleared it would give 0.
    EXPECT_EQ(PostFlow().nesting, 1u);
    EXPECT_TRUE(PostFlow().postMessagesEnabled);
    EXPECT_FALSE(PostFlow().setupFromPost);
}

TEST_F(PostFlowRoads, ANestedCallOfTheFirstPasswordReturnsWithoutSetup) {
    PostFlow().nesting = 1;
    // Set directly, since no password is stored and no prompt could give this level.
    CurrentAccessLevel() = AccessLevel::User;
    StartPostFlow();
    ASSERT_EQ(firmware.Finish(), fake::State::Returned);
    EXPECT_EQ(result, Status::Unsupported);
    EXPECT_EQ(standIn.openings, 0);
    EXPECT_EQ(PostFlow().nesting, 1u);
}

TEST_F(PostFlowRoads, APlatformThatBootsByItselfEndsTheFlowWhenAKeyAsksForSetup) {
    PutBootFlow(BootFlow::PostOnly);
    // There is an option to try, so the missing "Booting" line below means that the flow chose not
    // to boot, not that it had nothing to boot.
    PutFailingOptions({1});
    // Queued before the flow starts, so the key is already waiting when the flow first reads the
    // keyboard.
    firmware.keyboard.Queue(fake::kDelete);
    StartPostFlow();
    ASSERT_EQ(firmware.Finish(), fake::State::Returned) << firmware.debugLog;
    EXPECT_EQ(result, Status::Unsupported);
    // The request for this flow holds for one start: the stored value is back to Normal when the
    // flow ends.
    EXPECT_EQ(StoredBootFlow(), BootFlow::Normal);
    EXPECT_FALSE(Logged("Booting"));
    EXPECT_EQ(standIn.openings, 0);
    // The early way out must take back the nesting count as well, or the next call would be
    // treated as a nested one.
    EXPECT_EQ(PostFlow().nesting, 0u);
}

TEST_F(PostFlowRoads, WithNothingToBootTheMessageWaitsForAKeyUntilSetupIsAskedFor) {
    PutBootFlow(BootFlow::NoWait);
    // The variable exists but holds no bytes, which is an order with no entries and not a missing
    // one.
    firmware.variables.Put(u"BootOrder", efi::kGlobalVariableGuid, Bytes{});
    StartPostFlow();
    ASSERT_EQ(TimesPrinted(u"No option to boot to."), 1u) << firmware.debugLog;
    // A key that does not ask for setup brings the message again. The transcript keeps everything
    // printed, so a count of 2 means one new message for this key.
    firmware.Press(u'x');
    EXPECT_EQ(firmware.GetState(), fake::State::Running);
    EXPECT_EQ(TimesPrinted(u"No option to boot to."), 2u);
    EXPECT_EQ(standIn.openings, 0);
    firmware.Press(fake::kDelete);
    EXPECT_EQ(firmware.GetState(), fake::State::Reset) << firmware.debugLog;
    EXPECT_EQ(standIn.openings, 1);
}

TEST_F(PostFlowRoads, WhenEveryOptionFailsSetupOpens) {
    PutFailingOptions({1, 2});
    StartPostFlow();
    ASSERT_TRUE(firmware.RunUntil([] { return standIn.openings > 0; })) << firmware.debugLog;
    // Both attempts must be in the log, which shows that the failure of the first option did not
    // end the round.
    EXPECT_NE(firmware.debugLog.find("Booting Boot0001"), std::string::npos);
    EXPECT_NE(firmware.debugLog.find("Booting Boot0002"), std::string::npos);
    EXPECT_EQ(standIn.openings, 1);
}

// Outside the test because LegacyBoot is a plain function pointer: a lambda that captured a local
// counter could not be stored in it.
int legacyDefaultBoots = 0;

TEST_F(PostFlowRoads, WhenEveryOptionFailsTheFirstPasswordGetsTheLegacyDefaultAndThenAMessage) {
    // Static, so that the installed interface lasts beyond the test body, until the fixture has
    // been torn down.
    static efi::LegacyBiosProtocol bios{
        .LegacyBoot =
            [](efi::LegacyBiosProtocol*, const efi::DevicePath* option, uint32_t, void*) {
                // A null option asks for the legacy default, and just those calls are counted.
                // Every call fails, so the flow has to go on to its message.
                if (!option) ++legacyDefaultBoots;
                return Status::NotFound;
            },
        .GetBbsInfo = [](auto...) { return Status::NotFound; }};
    InstallProtocol<efi::LegacyBiosProtocol>(bios);
    PutFailingOptions({1});
    ASSERT_NO_FATAL_FAILURE(EnterWithTheFirstPassword());
    ASSERT_TRUE(RunUntilLogged("POST: nothing to boot, and no setup")) << firmware.debugLog;
    EXPECT_EQ(legacyDefaultBoots, 1);
    EXPECT_EQ(TimesPrinted(kNothingBoots), 1u);
    // Each round tries Boot0001, then the legacy default, then prints the message, so after one
    // Enter all three counts go from 1 to 2.
    firmware.Press(fake::kEnter);  // tries again
    EXPECT_EQ(TimesPrinted(kNothingBoots), 2u);
    EXPECT_EQ(TimesLogged("Booting Boot0001"), 2u);
    EXPECT_EQ(legacyDefaultBoots, 2);
    EXPECT_EQ(standIn.openings, 0);
}

// The flow asks to stay in setup, which the first password may not open: the user is told, not left in a loop.
TEST_F(PostFlowRoads, AFlowThatStaysInSetupWaitsForTheUserWhenThePasswordAllowsNoSetup) {
    PutBootFlow(BootFlow::RemovableThenShell);
    ASSERT_NO_FATAL_FAILURE(EnterWithTheFirstPassword());
    // Pressed after the password was taken, so the request for setup comes from a user who may not
    // open it.
    firmware.Press(fake::kDelete);
    ASSERT_TRUE(RunUntilLogged("POST: nothing to boot, and no setup")) << firmware.debugLog;
    EXPECT_EQ(TimesPrinted(kNothingBoots), 1u);
    firmware.Press(fake::kEnter);
    EXPECT_EQ(TimesPrinted(kNothingBoots), 2u);
    // Still running after the second message: the flow waits for a key each time and neither
    // returns nor resets.
    EXPECT_EQ(firmware.GetState(), fake::State::Running);
    EXPECT_FALSE(Logged("Booting"));
    EXPECT_EQ(standIn.openings, 0);
}

TEST_F(PostFlowRoads, TheBootMenuIsPreparedOnceAndNamesAnEntryAsItIs) {
    // A hard drive node for partition 9 with its other fields zero, which matches no drive of the
    // fixture. That is what brings the "not present" note into the name.
    const DevicePath gone = DevicePath().Append(efi::kHardDriveNode, BytesOf(efi::HardDriveNode{.partitionNumber = 9}));
    const LoadOption option{kLoadOptionActive, u"Old Disk", gone};
    firmware.variables.Put(u"Boot0001", efi::kGlobalVariableGuid, option.ToVariable());
    firmware.variables.Put(u"BootOrder", efi::kGlobalVariableGuid, BytesOfElements(std::vector<uint16_t>{1}));
    StartPostFlow(true);
    firmware.Press(fake::F(8));
    WaitForRest();
    ASSERT_TRUE(ShowsText(u"Old Disk (Drive not present)")) << firmware.debugLog;
    // Preparing the list a second time would add the note to a name that already has it, so the
    // doubled text is looked for by itself.
    EXPECT_FALSE(ShowsText(u"Old Disk (Drive not present) (Drive not present)"));
    ASSERT_EQ(BootPopupList().size(), 1u);
    EXPECT_EQ(BootPopupList()[0].name, u"Old Disk (Drive not present)");
    // With the menu up, the text screen must have its largest size.
    EXPECT_EQ(ScreenColumns(), kMaxScreenColumns);
    EXPECT_EQ(ScreenRows(), kMaxScreenRows);
}

}  // namespace
}  // namespace ovani::test
