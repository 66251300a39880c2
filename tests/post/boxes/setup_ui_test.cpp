// The platform's own setup UI: while it is there, the POST boxes and the password prompts go to it.
#include "post/boxes/setup_ui.h"

#include <gtest/gtest.h>

#include "engine/post_state.h"
#include "platform/base/protocols.h"
#include "post/security/passwords.h"
#include "tests/fake/firmware.h"

namespace ovani {
namespace {

struct FakeSetupUi {
    static inline std::vector<uint32_t> shared;
    static inline int initialised = 0;
    static inline int boxes = 0;
    static inline std::vector<uint8_t> prompts;

    SetupUiProtocol protocol{};

    FakeSetupUi() {
        shared.clear();
        initialised = boxes = 0;
        prompts.clear();
        protocol.MessageBox = [](const char16_t*, const char16_t*, BoxType, uint8_t* button) {
            ++boxes;
            if (button) *button = 7;
            return Status::Success;
        };
        protocol.Menu = [](efi::HiiHandle, StringId, StringId, PopupMenuItem*, uint16_t, uint16_t* selected) {
            ++boxes;
            *selected = 1;
            return Status::Success;
        };
        protocol.Initialise = [](efi::Handle, void*) {
            ++initialised;
            return Status::Success;
        };
        protocol.Share = [](SetupUiProtocol::Shared selector, uint8_t direction, const void* value, void*) {
            EXPECT_EQ(direction, 1);
            EXPECT_NE(value, nullptr);
            shared.push_back(static_cast<uint32_t>(selector));
            return Status::Success;
        };
        protocol.PromptPassword = [](SetupUiProtocol::PasswordPrompt which, uint64_t* tries, uint64_t) -> uint32_t {
            prompts.push_back(static_cast<uint8_t>(which));
            EXPECT_EQ(*tries, 3u);
            return 2;
        };
    }
};

TEST(SetupUi, BoxesGoToTheOutsideUiOnlyWhileItIsThere) {
    fake::Firmware& firmware = fake::PowerOn();
    FakeSetupUi ui;
    EXPECT_EQ(BindSetupUiProtocol(), Status::NotFound);

    efi::Handle handle = nullptr;
    ASSERT_EQ(InstallProtocol(handle, SetupUiProtocol::kGuid, &ui.protocol), Status::Success);
    uint8_t button = 0;
    EXPECT_EQ(ForwardPostMessageBox(u"Title", u"Text", BoxType::Ok, &button), Status::Success);
    EXPECT_EQ(button, 7);
    EXPECT_EQ(FakeSetupUi::boxes, 1);
    EXPECT_EQ(FakeSetupUi::shared, (std::vector<uint32_t>{0, 3, 4, 5, 6, 7, 8, 9, 12, 13}));
    EXPECT_EQ(FakeSetupUi::initialised, 1);

    firmware.system.conOut = nullptr;
    EXPECT_EQ(ForwardPostMessageBox(u"Title", u"Text", BoxType::Ok, &button), Status::NotReady);
    EXPECT_EQ(FakeSetupUi::boxes, 1);
}

TEST(SetupUi, AMenuWaitsForThePostFlow) {
    fake::PowerOn();
    FakeSetupUi ui;
    efi::Handle handle = nullptr;
    ASSERT_EQ(InstallProtocol(handle, SetupUiProtocol::kGuid, &ui.protocol), Status::Success);
    PopupMenuItem items[2] = {{.text = 5}, {.text = 6}};
    uint16_t selected = 0;
    for (const PostState early : {PostState::Start, PostState::TextScreen, PostState::LogoScreen}) {
        SetPostState(early);
        EXPECT_EQ(ForwardPostMenu(nullptr, 1, 2, items, 2, &selected), Status::NotReady);
    }
    EXPECT_EQ(FakeSetupUi::boxes, 0);
    SetPostState(PostState::FlowRunning);
    EXPECT_EQ(ForwardPostMenu(nullptr, 1, 2, items, 2, &selected), Status::Success);
    EXPECT_EQ(selected, 1);
}

TEST(SetupUi, ThePasswordPromptsGoToTheOutsideUi) {
    fake::Firmware& firmware = fake::PowerOn();
    FakeSetupUi ui;
    efi::Handle handle = nullptr;
    ASSERT_EQ(InstallProtocol(handle, SetupUiProtocol::kGuid, &ui.protocol), Status::Success);
    PasswordRecord record{};
    record.user[0] = u'a';
    record.administrator[0] = u'b';
    firmware.variables.Put(PasswordRecord::kName, PasswordRecord::kGuid, BytesOf(record));
    CurrentAccessLevel() = AccessLevel::None;

    EXPECT_TRUE(CheckPasswordAtPost());
    EXPECT_EQ(CurrentAccessLevel(), AccessLevel::Administrator);
    CurrentAccessLevel() = AccessLevel::None;
    CheckPasswordOnSetupEntry();
    EXPECT_EQ(CurrentAccessLevel(), AccessLevel::Administrator);
    EXPECT_EQ(FakeSetupUi::prompts, (std::vector<uint8_t>{0, 1}));
}

}  // namespace
}  // namespace ovani
