// The dialogs of the Advanced-mode frame, and the boxes that other drivers ask for while setup runs.
#include <gmock/gmock.h>

#include "include/protocols/post_services.h"
#include "platform/base/protocols.h"
#include "post/boxes/setup_ui.h"
#include "setupui/dialogs/message_box.h"
#include "setupui/dialogs/popup_list.h"
#include "setupui/dialogs/progress_box.h"
#include "strings/boot_popup.h"
#include "tests/setupui/setup_user.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

using Dialogs = SystemTest;

void OpenClockDialog() {
    const auto clock = FindText(u"09:26");
    ASSERT_TRUE(clock);
    ClickText(u"09:26");
    ASSERT_TRUE(ShowsText(u"System Date & Time setting"));
}

TEST_F(Dialogs, TheClockDialogSetsTheClockAndStaysWhenTheClockRefuses) {
    EnterSetup();
    OpenClockDialog();
    firmware.Type(u"7");  // the month, which has the focus
    firmware.Press(fake::kEnter);
    ClickText(u"Save");
    EXPECT_FALSE(FindText(u"System Date & Time setting"));
    EXPECT_EQ(firmware.clock.Now().month, 7);
    EXPECT_EQ(firmware.clock.Now().year, 2024);

    OpenClockDialog();
    firmware.clock.failure = Status::DeviceError;
    ClickText(u"Save");
    EXPECT_TRUE(ShowsText(u"The date and time could not be set (EFI_DEVICE_ERROR)."));
    firmware.Press(fake::kEnter);
    EXPECT_TRUE(ShowsText(u"System Date & Time setting"));
    firmware.clock.failure = Status::Success;
    CloseSetup();
}

// A modal dialog reads its keys in a loop of its own: what is typed fast reaches its box, Enter too, and a held arrow
// key moves on from the box once.
TEST_F(Dialogs, TheClockDialogKeepsWhatIsTypedFastAndDropsAHeldArrowsRepeats) {
    EnterSetup();
    OpenClockDialog();
    firmware.keyboard.Queue(u"11\r");
    for (int held = 0; held < 3; ++held) firmware.keyboard.Queue(fake::kRight);
    firmware.program.Settle();
    WaitForRest();
    firmware.keyboard.Queue(u"12\r");
    firmware.program.Settle();
    WaitForRest();
    ClickText(u"Save");
    EXPECT_EQ(firmware.clock.Now().month, 11);
    EXPECT_EQ(firmware.clock.Now().day, 12);
    CloseSetup();
}

TEST_F(Dialogs, OtherDriversGetGraphicalBoxesWhileSetupRunsAndTextOnesAfterwards) {
    StartDriver();
    auto* services = LocateProtocol<PostServicesProtocol>();
    ASSERT_TRUE(services);
    const PostServicesProtocol text = *services;
    EXPECT_EQ(text.PostMessageBox, ForwardPostMessageBox);

    EnterSetup();
    EXPECT_EQ(services->PostMessageBox, ShowGuiMessageBoxStrings);
    EXPECT_EQ(services->PostMenu, PopupSelect);
    EXPECT_EQ(services->PostProgressBox, ShowProgressService);
    EXPECT_EQ(services->PostProgressInit(0, 0, 0, 0, 0), Status::Success);
    EXPECT_EQ(services->PostProgressStep(), Status::Success);
    CloseSetup();

    EXPECT_EQ(services->PostMessageBox, text.PostMessageBox);
    EXPECT_EQ(services->PostMenu, text.PostMenu);
    EXPECT_EQ(services->PostProgressBox, text.PostProgressBox);
    EXPECT_EQ(services->PostProgressInit, text.PostProgressInit);
    EXPECT_EQ(services->PostProgressStep, text.PostProgressStep);
}

// Another driver may copy a box out of the table while setup runs, and call it once setup has ended.
TEST_F(Dialogs, ABoxCopiedWhileSetupRanIsTheTextOneAfterIt) {
    EnterSetup();
    const PostServicesProtocol during = *LocateProtocol<PostServicesProtocol>();
    CloseSetup();

    void* box = nullptr;
    ASSERT_EQ(during.PostProgressBox(ProgressAction::Open, u"Flash", u"Writing the image.", nullptr, 0, &box, nullptr),
              Status::Success);
    EXPECT_TRUE(firmware.console.Shows(u"Writing the image."));
    ASSERT_EQ(during.PostProgressBox(ProgressAction::Update, nullptr, nullptr, nullptr, 50, &box, nullptr),
              Status::Success);
    EXPECT_TRUE(firmware.console.Shows(u"50%"));
    ASSERT_EQ(during.PostProgressBox(ProgressAction::Close, nullptr, nullptr, nullptr, 0, &box, nullptr),
              Status::Success);
    EXPECT_EQ(box, nullptr);

    firmware.keyboard.Queue(u"\r");
    uint8_t button = 0xFF;
    EXPECT_EQ(during.PostMessageBox(u"Flash", u"The image is written.", BoxType::Ok, &button), Status::Success);
    EXPECT_EQ(button, kFirstButton);
    PopupMenuItem items[] = {{.text = str::kEnterSetup}, {.text = str::kEnterSetup}};
    uint16_t chosen = 0;
    firmware.Start([&] {
        EXPECT_EQ(during.PostMenu(nullptr, str::kSelectBootDevice, str::kBootPopupLegend, items, 2, &chosen),
                  Status::Success);
    });
    EXPECT_TRUE(firmware.console.Shows(u"Please select boot device:"));
    firmware.Press(fake::kDown, fake::kEnter);
    EXPECT_EQ(firmware.GetState(), fake::State::Returned);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(during.PostProgressInit(0, 0, 10, 1, 4), Status::Success);
    EXPECT_EQ(during.PostProgressStep(), Status::Success);
}

// Setup's graphics mode takes the console from the text mode it had to its first one. The text boxes that other
// drivers open after setup, through the table or a copy of it, are laid out for the console as it is then.
TEST_F(Dialogs, ATextBoxAfterSetupIsCentredOnTheConsole) {
    constexpr size_t kWideTextMode = 2;  // 100x31, as the console is at POST on an 800x600 screen
    StartDriver();
    for (const bool copied : {false, true}) {
        firmware.graphics.SetModes({{800, 600}, {1024, 768}});
        firmware.console.output.SetMode(&firmware.console.output, kWideTextMode);
        EnterSetup();
        const PostServicesProtocol during = *LocateProtocol<PostServicesProtocol>();
        CloseSetup();
        const PostServicesProtocol& after = *LocateProtocol<PostServicesProtocol>();

        constexpr std::u16string_view kText = u"Writing the image.";
        void* box = nullptr;
        ASSERT_EQ((copied ? during : after)
                      .PostProgressBox(ProgressAction::Open, u"Flash", kText.data(), nullptr, 0, &box, nullptr),
                  Status::Success);
        const auto text = firmware.console.Find(kText);
        ASSERT_TRUE(text) << firmware.console.Text();
        const double middle = static_cast<double>(text->column) + static_cast<double>(kText.size()) / 2;
        EXPECT_NEAR(middle, static_cast<double>(firmware.console.Columns()) / 2, 1.0) << firmware.console.Text();
        EXPECT_NEAR(static_cast<double>(text->row), static_cast<double>(firmware.console.Rows()) / 2, 2.0)
            << firmware.console.Text();
        ASSERT_EQ(after.PostProgressBox(ProgressAction::Close, nullptr, nullptr, nullptr, 0, &box, nullptr),
                  Status::Success);
    }
}

// A driver that hooks a box while setup runs keeps its hook, which still leads to the setup's box and after it to
// the text one. The members that nobody hooked are the text ones again.
TEST_F(Dialogs, AHookPutOnABoxWhileSetupRunsStaysAfterIt) {
    using MessageBox = decltype(PostServicesProtocol::PostMessageBox);
    static MessageBox next = nullptr;
    static std::vector<std::u16string> seen;
    constexpr MessageBox hook = [](const char16_t* title, const char16_t* message, BoxType type, uint8_t* button) {
        seen.emplace_back(message);
        return next(title, message, type, button);
    };
    StartDriver();
    auto* services = LocateProtocol<PostServicesProtocol>();
    ASSERT_TRUE(services);
    const PostServicesProtocol text = *services;

    EnterSetup();
    next = std::exchange(services->PostMessageBox, hook);
    CloseSetup();
    EXPECT_EQ(services->PostMessageBox, hook);
    EXPECT_EQ(services->PostProgressBox, text.PostProgressBox);
    EXPECT_EQ(services->PostMenu, text.PostMenu);

    const auto askAfterSetup = [&](const char16_t* message) {
        firmware.keyboard.Queue(u"\r");
        uint8_t button = 0xFF;
        EXPECT_EQ(services->PostMessageBox(u"Note", message, BoxType::Ok, &button), Status::Success);
        EXPECT_NE(firmware.console.transcript.find(message), std::u16string::npos);
        EXPECT_EQ(button, kFirstButton);
    };
    askAfterSetup(u"After setup");

    // The next session leaves the hook in place, as the calls through it reach the setup's box all the same.
    EnterSetup();
    EXPECT_EQ(services->PostMessageBox, hook);
    EXPECT_EQ(services->PostProgressBox, ShowProgressService);
    CloseSetup();
    EXPECT_EQ(services->PostMessageBox, hook);
    askAfterSetup(u"After setup again");
    EXPECT_THAT(seen, testing::ElementsAre(u"After setup", u"After setup again"));
}

// A driver that kept the setup's box during one session may hook the table with it after, as the next in its chain.
// The calls through its hook reach the setup's box while setup runs, and the text box once after it.
TEST_F(Dialogs, AHookPutOnBetweenSessionsOverAKeptBoxLeadsToTheBoxOnce) {
    using ProgressBox = decltype(PostServicesProtocol::PostProgressBox);
    static ProgressBox next = nullptr;
    static size_t theirs = 0;
    constexpr ProgressBox hook = [](ProgressAction action, const char16_t* title, const char16_t* message,
                                    const char16_t* legend, uint64_t percent, void** box, AcceptedKey* pressed) {
        ++theirs;
        return next(action, title, message, legend, percent, box, pressed);
    };
    StartDriver();
    auto* services = LocateProtocol<PostServicesProtocol>();
    ASSERT_TRUE(services);
    EnterSetup();
    next = services->PostProgressBox;
    CloseSetup();
    services->PostProgressBox = hook;

    for (int round = 0; round < 2; ++round) {
        EnterSetup();
        void* box = nullptr;
        ASSERT_EQ(services->PostProgressBox(ProgressAction::Open, u"Copying", u"In setup", nullptr, 0, &box, nullptr),
                  Status::Success);
        EXPECT_TRUE(ShowsText(u"In setup"));
        CloseSetup();
        EXPECT_EQ(services->PostProgressBox, hook);
    }
    for (int round = 0; round < 2; ++round) {
        const size_t before = theirs;
        void* box = nullptr;
        ASSERT_EQ(
            services->PostProgressBox(ProgressAction::Open, u"Copying", u"After setup", nullptr, 0, &box, nullptr),
            Status::Success);
        EXPECT_TRUE(firmware.console.Shows(u"After setup"));
        ASSERT_EQ(services->PostProgressBox(ProgressAction::Close, nullptr, nullptr, nullptr, 0, &box, nullptr),
                  Status::Success);
        EXPECT_FALSE(firmware.console.Shows(u"After setup"));  // the one box that was opened
        // The first call comes back round through the hook once; from then on the hook sees each call once.
        if (round > 0) EXPECT_EQ(theirs - before, 2u);
    }
    EXPECT_EQ(services->PostProgressBox, hook);
}

// A download that has not begun yet updates nothing for a while: its box stays up all the same.
TEST_F(Dialogs, AProgressBoxStaysUntilItsOwnerClosesItOrSetupEnds) {
    EnterSetup();
    auto* services = LocateProtocol<PostServicesProtocol>();
    ASSERT_TRUE(services);
    void* box = nullptr;
    ASSERT_EQ(services->PostProgressBox(ProgressAction::Open, u"Downloading", u"Waiting for the server", nullptr, 0,
                                        &box, nullptr),
              Status::Success);
    EXPECT_TRUE(ShowsText(u"Waiting for the server"));
    firmware.RunFor(3000);
    EXPECT_TRUE(ShowsText(u"Waiting for the server"));
    ASSERT_EQ(services->PostProgressBox(ProgressAction::Close, nullptr, nullptr, nullptr, 0, &box, nullptr),
              Status::Success);
    WaitForRest();
    EXPECT_FALSE(ShowsText(u"Waiting for the server"));

    ASSERT_EQ(services->PostProgressBox(ProgressAction::Open, u"Copying", u"Never closed", nullptr, 0, &box, nullptr),
              Status::Success);
    firmware.RunFor(1000);
    EXPECT_TRUE(ShowsText(u"Never closed"));
    CloseSetup();
    EnterSetup();
    EXPECT_FALSE(ShowsText(u"Never closed"));
    CloseSetup();
}

}  // namespace
}  // namespace ovani::test
