// Entering and leaving the graphical setup.
#include "setupui/session/session.h"

#include <gmock/gmock.h>

#include "engine/core/hooks.h"
#include "engine/forms/loader.h"
#include "engine/post_state.h"
#include "engine/variables/cache.h"
#include "gui/core/gui_root.h"
#include "include/main_formset.h"
#include "include/protocols/board_mouse.h"
#include "include/variables/update_request.h"
#include "post/flow/flow_state.h"
#include "setupui/advanced/frame.h"
#include "setupui/tree/item_node.h"
#include "tests/setupui/forms_fixture.h"

namespace ovani::test {
namespace {

using testing::ElementsAre;

// Names of the hooks and actions in the order they ran.
std::vector<std::string> calls;

// The letter is a template argument, so each hook gets a function of its own to register and still
// needs no state.
template <char kName>
void Note() {
    calls.emplace_back(1, kName);
}

class SessionTest : public FormsTest {
protected:
    // Only publishes the forms. Each test prepares variables, modes or hooks first and then calls
    // Open itself.
    void SetUp() override { Publish({Form(form::kMain, u"Main", {ifr::Checkbox(Ask(u"Switch", 0))})}); }

    // Asks the setup to quit, then lets the firmware run it to its end. Checks on what an opening
    // leaves behind come after this.
    void Leave() {
        QuitSetup();
        firmware.Finish();
    }
};

TEST_F(SessionTest, EachOpeningStartsAfreshAndLeavesNothingBehind) {
    constexpr static HookEntry kHooks[] = {Register<Note<'e'>>(hook::kSetupEntry),
                                           Register<Note<'d'>>(hook::kSetupDataReady)};
    SetHookTable(kHooks);
    for (uint8_t round = 0; round < 3; ++round) {
        // Byte 1 marks the round, so a snapshot kept from an earlier opening would show the wrong
        // number.
        stored[1] = round;
        firmware.variables.Put(u"Store", kStoreGuid, stored);
        Open();
        EXPECT_EQ(EntrySnapshot().View(0)[1], round);
        EnterRow(u"Switch");
        EXPECT_EQ(Working()[0], 1);
        // The switch is changed in the working copy only: the entry snapshot still holds 0.
        EXPECT_EQ(EntrySnapshot().View(0)[0], 0);
        Leave();
        EXPECT_EQ(result, Status::Success);
        EXPECT_TRUE(PageRoots().empty());
        EXPECT_TRUE(firmware.mouse.stopped);
        // The shift drops the top byte of a pixel, so only its colour must be black.
        EXPECT_THAT(firmware.graphics.Pixels(), testing::Each(testing::Truly([](uint32_t p) { return !(p << 8); })));
    }
    // Over three openings the entry hook runs once, but the data-ready hook runs each time.
    EXPECT_THAT(calls, ElementsAre("e", "d", "d", "d"));
}

TEST_F(SessionTest, DoesNotStartWithoutAMouse) {
    firmware.Remove<BoardMouseProtocol>();
    Open();
    EXPECT_EQ(result, Status::NotFound);
}

TEST_F(SessionTest, EndsWithTheErrorWhenTheFormsCannotBeLoaded) {
    // Makes loading fail after the start has begun. The error must come back as the result, with
    // no desktop view left and the setup no longer marked as running.
    LocateProtocol<efi::HiiDatabaseProtocol>()->RegisterPackageNotify = [](auto...) { return Status::DeviceError; };
    Open();
    EXPECT_EQ(result, Status::DeviceError);
    EXPECT_EQ(GetGuiRoot().GetDesktopView(), nullptr);
    EXPECT_FALSE(IsSetupRunning());
}

TEST_F(SessionTest, ResetsAfterTheHookWhenAChangeRequiresIt) {
    constexpr static HookEntry kHooks[] = {Register<Note<'r'>>(hook::kBeforeReset)};
    SetHookTable(kHooks);
    Open();
    // Set by hand in place of a changed question that needs a reset. Leaving must then run the
    // hook once and reset cold.
    Changes().resetRequired = true;
    Leave();
    EXPECT_EQ(firmware.resetType, efi::ResetType::Cold);
    EXPECT_THAT(calls, ElementsAre("r"));
}

TEST_F(SessionTest, TakesThe1024WideModeOrElseScales) {
    // Two modes are 1024 wide, and the one with 768 lines must be taken.
    firmware.graphics.SetModes({{800, 600}, {1024, 768}, {1024, 600}});
    Open();
    EXPECT_EQ(firmware.graphics.Height(), 768u);
    // Copied before leaving, since the text is gone from the screen afterwards.
    const IntRect designed = FindText(u"Switch")->rect;
    Leave();

    // No mode is 1024 wide here. 2048 by 1536 is twice 1024 by 768, so positions and sizes double,
    // within a few pixels of rounding.
    firmware.graphics.SetModes({{800, 600}, {2048, 1536}}, 1);
    Open();
    const IntRect scaled = FindText(u"Switch")->rect;
    EXPECT_NEAR(scaled.left, 2 * designed.left, 2);
    EXPECT_NEAR(scaled.top, 2 * designed.top, 8);
    EXPECT_NEAR(scaled.Width(), 2 * designed.Width(), 6);
}

TEST_F(SessionTest, OpensTheFlashUtilityInPlaceOfSetupOrOverIt) {
    // Notes whether the setup's frame exists when the utility opens, then quits, so that Open
    // comes back without a call to Leave.
    Features().openFlashUtility = [] {
        calls.push_back(AdvancedFrame() ? "over" : "alone");
        QuitSetup();
    };
    firmware.Handoff().bootMode = efi::BootMode::FlashUpdate;
    Open();
    // The boot mode is set back, so that the second opening owes the utility to the request
    // variable alone.
    firmware.Handoff().bootMode = efi::BootMode::FullConfiguration;
    firmware.variables.Put(UpdateRequest::kName, UpdateRequest::kGuid, BytesOf(UpdateRequest::kRequested));
    Open();
    EXPECT_THAT(calls, ElementsAre("alone", "over"));
    EXPECT_EQ(result, Status::Success);
}

TEST_F(SessionTest, EscInTheBootMenuRunsItsHookAndSetupFollowsTheBoots) {
    constexpr static HookEntry kHooks[] = {Register<Note<'x'>>(hook::kBeforeDefaultBoot),
                                           Register<Note<'b'>>(hook::kBootMenuChoice)};
    SetHookTable(kHooks);
    static PostServicesProtocol services{};
    ASSERT_EQ(InstallProtocol(services), Status::Success);
    // The boot menu's list ends without a choice. Both hooks must still run, the default-boot one
    // first, and then the setup opens with a working mouse.
    Features().popupSelect = [](efi::HiiHandle, StringId, StringId, PopupMenuItem*, uint16_t, uint16_t*) {
        return Status::Unsupported;
    };
    SetPostState(PostState::BootMenu);
    Open();
    EXPECT_THAT(calls, ElementsAre("x", "b"));
    EXPECT_TRUE(ShowsText(u"Switch"));
    EXPECT_FALSE(firmware.mouse.paused || firmware.mouse.stopped);
    Leave();
    // The menu entry point must be withdrawn from the protocol once the setup is left.
    EXPECT_EQ(services.PostMenu, nullptr);
}

}  // namespace
}  // namespace ovani::test
