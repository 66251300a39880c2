// The text boxes, through the POST services as another driver uses them.
#include <gtest/gtest.h>

#include "engine/input/keys.h"
#include "engine/post_state.h"
#include "engine/text/screen.h"
#include "platform/base/events.h"
#include "platform/base/format.h"
#include "strings/messages.h"
#include "tests/engine/text_screen.h"
#include "tests/post/boot_fixture.h"

namespace ovani {
namespace {

using fake::State;
using test::ColorsOf;
using test::ConsoleArea;

class PostBoxes : public test::BootTest {
protected:
    PostBoxes() {
        SetPostState(PostState::FlowRunning);
        test::DrawBackdrop();
        backdrop = test::ConsoleContents(console);
    }

    // Whatever the test has opened, it has closed again.
    void TearDown() override {
        EXPECT_NE(firmware.GetState(), State::Running);
        EXPECT_EQ(test::ConsoleContents(console), backdrop);
        EXPECT_EQ(console.scrolls, 0u);
        EXPECT_EQ(firmware.events.OpenCount(), eventsAtStart);
    }

    void Start(std::function<Status()> call) {
        status.reset();
        firmware.Start([this, call] { status = call(); });
    }

    void AskToSave() {
        Start([this] {
            return services.PostMessageBox(u"Save & Exit Setup", u"Save configuration and exit?", BoxType::YesNo,
                                           &button);
        });
    }

    std::string backdrop;
    size_t eventsAtStart = firmware.events.OpenCount();
    std::optional<Status> status;
    uint8_t button = 0xFF;
    AcceptedKey pressed;
};

TEST_F(PostBoxes, AYesNoBoxHasItsPlaceAndColors) {
    AskToSave();
    EXPECT_EQ(ConsoleArea(console, 33, 11, 36, 10),
              "....................................\n"
              ".┌───── Save & Exit Setup ──────┐...\n"
              ".│                              │  .\n"
              ".│ Save configuration and exit? │  .\n"
              ".│                              │  .\n"
              ".├──────────────────────────────┤  .\n"
              ".│       Yes       No           │  .\n"
              ".└──────────────────────────────┘  .\n"
              "...                                .\n"
              "....................................\n");
    EXPECT_EQ(ColorsOf(console, u"┌"), 0x1F);
    EXPECT_EQ(ColorsOf(console, u"Save configuration"), 0x1F);
    EXPECT_EQ(ColorsOf(console, u"Yes"), 0x0F);
    EXPECT_EQ(ColorsOf(console, u"No"), 0x1F);
    EXPECT_EQ(console.At(67, 19).attribute, 0x00);

    const size_t calls = console.outputCalls;
    firmware.RunFor(1000);
    EXPECT_EQ(console.outputCalls, calls) << "a waiting box writes nothing";

    firmware.Press(fake::kRight);
    EXPECT_EQ(ColorsOf(console, u"Yes"), 0x1F);
    EXPECT_EQ(ColorsOf(console, u"No"), 0x0F);
    firmware.Press(fake::kEnter);
}

TEST_F(PostBoxes, KeysChooseTheButton) {
    const std::pair<std::vector<fake::Key>, uint8_t> cases[] = {
        {{fake::kEnter}, 0},
        {{fake::kRight, fake::kRight, fake::kEnter}, 1},
        {{fake::kRight, fake::kLeft, fake::kLeft, u'n', fake::kEnter}, 0},
        {{fake::kEsc}, 1},
    };
    for (const auto& [keys, expected] : cases) {
        AskToSave();
        for (const fake::Key key : keys) firmware.Press(key);
        EXPECT_EQ(status, Status::Success);
        EXPECT_EQ(button, expected);
    }
}

TEST_F(PostBoxes, KeysArriveWithoutTheKeyCodeProtocolAndAtCallbackLevel) {
    firmware.Remove<KeyCodeInputProtocol>();
    AskToSave();
    firmware.Press(fake::kEnter);
    EXPECT_EQ(button, 0);

    Start([this] {
        const RaisedTpl inNotify(efi::Tpl::Callback);
        return services.PostMessageBox(nullptr, nullptr, BoxType::OkCancel, &button);
    });
    EXPECT_TRUE(console.Shows(u"Ok") && console.Shows(u"Cancel")) << console.Text();
    firmware.Press(fake::kRight, fake::kEnter);
    EXPECT_EQ(button, 1);
}

TEST_F(PostBoxes, AMessageLongerThanTheScreenStillShowsItsButton) {
    std::u16string text;
    for (int i = 0; i < 400; ++i) text += u"中文 word ";
    Start([&] { return services.PostMessageBox(text.c_str(), text.c_str(), BoxType::Custom, nullptr); });
    EXPECT_EQ(console.Find(u"┌"), (fake::CellPosition{27, 1}));
    EXPECT_EQ(console.At(71, 29).character, u'┘');
    EXPECT_EQ(ColorsOf(console, u"Ok"), 0x0F);
    firmware.Press(fake::kEnter);
}

TEST_F(PostBoxes, OnTheTextScreenThePictureComesBack) {
    SetPostState(PostState::TextScreen);
    const auto fill = [this](efi::BltPixel color) {
        firmware.graphics.protocol.Blt(&firmware.graphics.protocol, &color, efi::BltOperation::VideoFill, 0, 0, 0, 0,
                                       64, 64, 0);
    };
    fill({.red = 0xFF});
    AskToSave();
    fill({.blue = 0xFF});
    firmware.Press(fake::kEnter);
    EXPECT_EQ(firmware.graphics.Pixel(10, 10), 0xFF0000u);
}

TEST_F(PostBoxes, AnAcceptedKeyOrACustomButtonEndsTheBox) {
    const StringId labels[] = {str::kYes, str::kNo, str::kCancel};
    const AcceptedKey keys[] = {{.scanCode = efi::kScanF1, .shiftState = kEitherControl}};
    const auto show = [&] {
        return services.PostMessageBoxEx(u"Fan", u"Go on?", nullptr, static_cast<uint32_t>(BoxColor::Red),
                                         BoxType::Custom, labels, 3, keys, 1, &button, &pressed);
    };
    Start(show);
    EXPECT_EQ(ColorsOf(console, u"Cancel"), 0x4F);
    firmware.Press(fake::F(1), fake::kRight, fake::kRight, fake::kRight, fake::kEnter);
    EXPECT_EQ(button, 2);
    EXPECT_EQ(pressed.scanCode, 0);

    Start(show);
    firmware.Press(fake::F(1).With(efi::kLeftControlPressed));
    EXPECT_EQ(pressed.scanCode, efi::kScanF1);

    Start([&] {
        return services.PostMessageBoxEx(u"Note", u"Text", u"Press any key", 0, BoxType::TextOnly, nullptr, 0, nullptr,
                                         0, nullptr, &pressed);
    });
    EXPECT_TRUE(console.Shows(u"─ Press any key ─"));
    firmware.Press(u'q');
    EXPECT_EQ(pressed.unicodeChar, u'q');
}

TEST_F(PostBoxes, BadArgumentsAreRefusedBeforeAnythingIsDrawn) {
    const StringId labels[5] = {};
    const auto custom = [&](const char16_t* title, const StringId* list, uint16_t count, uint16_t keyCount) {
        return services.PostMessageBoxEx(title, u"", nullptr, 0, BoxType::Custom, list, count, nullptr, keyCount,
                                         &button, &pressed);
    };
    EXPECT_EQ(custom(nullptr, labels, 1, 0), Status::InvalidParameter);
    EXPECT_EQ(custom(u"", nullptr, 1, 0), Status::InvalidParameter);
    EXPECT_EQ(custom(u"", labels, 0, 0), Status::InvalidParameter);
    EXPECT_EQ(custom(u"", labels, 1, 1), Status::InvalidParameter);
    EXPECT_EQ(custom(u"", labels, 5, 0), Status::Unsupported);

    PopupMenuItem items[] = {{.text = 5, .type = MenuItemType::Grayed},
                             {.text = 5, .type = MenuItemType::Key},
                             {.type = MenuItemType::Separator},
                             {.text = PopupMenuItem::kUnavailable}};
    uint16_t selected = 0;
    EXPECT_EQ(services.PostMenu(nullptr, 0, 0, items, 4, &selected), Status::Unsupported);
    EXPECT_EQ(services.PostMenu(nullptr, 0, 0, items, 0, &selected), Status::Unsupported);
    EXPECT_EQ(services.PostMenu(nullptr, 0, 0, items, 4, nullptr), Status::InvalidParameter);

    const efi::HiiHandle strings = firmware.hii.AddStrings({{2, u"Title"}});
    char16_t text[256] = {};
    PostEditField fields[] = {{.maximumLength = 255, .text = text}, {.maximumLength = 4}};
    EXPECT_EQ(services.PostEditBox(nullptr, 2, fields, 1, nullptr), Status::Unsupported);
    EXPECT_EQ(services.PostEditBox(strings, 9, fields, 1, nullptr), Status::Unsupported);
    EXPECT_EQ(services.PostEditBox(strings, 2, fields, 1, nullptr), Status::Unsupported);
    EXPECT_EQ(services.PostEditBox(strings, 2, fields, 2, nullptr), Status::InvalidParameter);

    void* none = nullptr;
    EXPECT_EQ(services.PostProgressBox(ProgressAction::Open, u"", u"", nullptr, 0, nullptr, nullptr),
              Status::InvalidParameter);
    EXPECT_EQ(services.PostProgressBox(ProgressAction::Update, u"", u"", nullptr, 0, &none, nullptr),
              Status::Unsupported);
    EXPECT_EQ(services.PostProgressBox(ProgressAction::Close, u"", u"", nullptr, 0, nullptr, nullptr),
              Status::Unsupported);
}

TEST_F(PostBoxes, TheProgressBarRunsFromEmptyToFull) {
    void* box = nullptr;
    const auto update = [&](uint64_t percent, const char16_t* text = nullptr) {
        return services.PostProgressBox(ProgressAction::Update, nullptr, text, nullptr, percent, &box, &pressed);
    };
    ASSERT_EQ(
        services.PostProgressBox(ProgressAction::Open, u"Flash", u"Writing the image.", u"Wait", 77, &box, nullptr),
        Status::Success);
    EXPECT_EQ(ConsoleArea(console, 39, 16, 22, 3),
              "├─────────0%─────────┤\n"
              "│                    │\n"
              "└─────── Wait ───────┘\n");
    update(50);
    EXPECT_TRUE(console.Shows(u"│██████████          │"));
    EXPECT_EQ(ColorsOf(console, u"█"), 0x13);

    firmware.keyboard.Queue(fake::kEsc);
    update(250, u"Checking what has been written.");
    EXPECT_TRUE(console.Shows(u"─100%─") && console.Shows(u"│████████████████████│")) << console.Text();
    EXPECT_TRUE(console.Shows(u"been written."));
    EXPECT_EQ(pressed.scanCode, efi::kScanEsc);

    void* stale = box;
    EXPECT_EQ(services.PostProgressBox(ProgressAction::Close, nullptr, nullptr, nullptr, 0, &box, nullptr),
              Status::Success);
    box = stale;
    EXPECT_EQ(update(10), Status::Unsupported);
}

TEST_F(PostBoxes, AnInfoBoxIsClosedByItsOwnTimerOnly) {
    efi::Event timer = nullptr;
    services.PostInfoBox(u"One", u"The first and wider text", 2, &timer);
    services.PostInfoBox(u"Two", u"Second", 0, nullptr);
    EXPECT_FALSE(console.Shows(u"The"));
    firmware.RunFor(60'000);
    EXPECT_TRUE(console.Shows(u"Second"));
    EXPECT_FALSE(firmware.events.IsOpen(timer));

    services.PostInfoBox(u"Three", u"Third", 3, &timer);
    firmware.RunFor(2900);
    EXPECT_TRUE(console.Shows(u"Third"));
    firmware.RunFor(200);
}

TEST_F(PostBoxes, AnInfoBoxDoesNotDrawOverABootLoader) {
    services.PostInfoBox(u"Note", u"Text", 1, nullptr);
    SetPostState(PostState::Booting);
    const size_t calls = console.outputCalls;
    firmware.RunFor(2000);
    EXPECT_EQ(console.outputCalls, calls);
    ScreenFlush();
}

class PostMenu : public PostBoxes {
protected:
    static constexpr StringId kTitle = 2, kLegend = 3, kFirstItem = 10;

    PostMenu() {
        fake::StringTable table = {{kTitle, u"Pick one"}, {kLegend, u"ENTER selects\r\nESC leaves"}};
        for (StringId i = 0; i < 30; ++i) table[kFirstItem + i] = Format(u"Item %02d", i);
        strings = firmware.hii.AddStrings(table);
    }

    void MakeItems(StringId count) {
        for (StringId i = 0; i < count; ++i) items.push_back({.text = static_cast<StringId>(kFirstItem + i)});
    }
    void Open(uint16_t initial) {
        selected = initial;
        Start([this] {
            return services.PostMenu(strings, kTitle, kLegend, items.data(), static_cast<uint16_t>(items.size()),
                                     &selected);
        });
    }
    bool Highlights(int item) { return ColorsOf(console, Format(u"Item %02d", item)) == 0x0F; }

    efi::HiiHandle strings = nullptr;
    std::vector<PopupMenuItem> items;
    uint16_t selected = 0;
};

TEST_F(PostMenu, GrayedItemsGoLastAndIndexesStayTheCallers) {
    MakeItems(5);
    items[0].type = MenuItemType::Grayed;
    items[1].text = PopupMenuItem::kUnavailable;
    items[3].type = MenuItemType::Separator;
    Open(4);
    EXPECT_EQ(ConsoleArea(console, 39, 10, 21, 12),
              "┌───────────────────┐\n"
              "│      Pick one     │\n"
              "├───────────────────┤\n"
              "│ Item 02           │\n"
              "├───────────────────┤\n"
              "│ Item 04           │\n"
              "│ Item 00           │\n"
              "│ Disabled          │\n"
              "├───────────────────┤\n"
              "│   ENTER selects   │\n"
              "│     ESC leaves    │\n"
              "└───────────────────┘\n");
    EXPECT_TRUE(Highlights(4));
    EXPECT_EQ(ColorsOf(console, u"Item 00"), 0x17);
    firmware.Press(fake::kDown, fake::kEnter);
    EXPECT_EQ(status, Status::Success);
    EXPECT_EQ(selected, 2);

    for (const uint16_t unusable : {0, 3, 500}) {
        Open(unusable);
        EXPECT_TRUE(Highlights(2));
        firmware.Press(fake::kEsc);
        EXPECT_EQ(status, Status::Aborted);
    }
}

TEST_F(PostMenu, ThirtyItemsScrollWrapAndSkip) {
    MakeItems(30);
    items[1].type = items[29].type = MenuItemType::Grayed;
    items[2].type = MenuItemType::Separator;
    Open(0);
    EXPECT_TRUE(console.Shows(u"▲") && console.Shows(u"▼") && !console.Shows(u"Item 20"));
    firmware.Press(fake::kDown);
    EXPECT_TRUE(Highlights(3));

    firmware.Press(fake::kUp, fake::kUp);
    EXPECT_TRUE(Highlights(28));
    EXPECT_FALSE(console.Shows(u"Item 00"));
    firmware.Press(fake::kDown);
    EXPECT_TRUE(Highlights(0));

    for (int i = 0; i < 18; ++i) firmware.Press(fake::kDown);
    EXPECT_TRUE(Highlights(20));
    EXPECT_FALSE(console.Shows(u"Item 00"));
    firmware.Press(fake::kEnter);
    EXPECT_EQ(selected, 20);
}

TEST_F(PostMenu, CallbacksChangeItAndKeyItemsEndIt) {
    MakeItems(4);
    items[0].userValue = 7;
    items[0].callback = [](uint64_t value, PopupMenuItem* menu, uint16_t* index, const AcceptedKey*) {
        menu[1].text = static_cast<StringId>(kFirstItem + value);
        *index = 1;
    };
    items[2].key = {.unicodeChar = u'x'};
    items[3] = {.text = kFirstItem + 3, .key = {.scanCode = efi::kScanF10}, .type = MenuItemType::Key};
    Open(0);
    EXPECT_FALSE(console.Shows(u"Item 03"));
    firmware.Press(fake::kEnter, fake::kEsc);
    EXPECT_TRUE(Highlights(7));
    firmware.Press(fake::F(10));
    EXPECT_EQ(status, Status::Aborted);

    Open(0);
    firmware.Press(u'x');
    EXPECT_EQ(status, Status::Success);
    EXPECT_EQ(selected, 2);
}

class PostEditBox : public PostBoxes {
protected:
    void Open(PostEditFilter filter = nullptr) {
        const efi::HiiHandle strings = firmware.hii.AddStrings({{2, u"Log in"}, {3, u"Port"}, {4, u"Secret"}});
        Start([=, this] {
            const RaisedTpl callersLevel(efi::Tpl::Callback);
            const Status result = services.PostEditBox(strings, 2, fields, 2, filter);
            EXPECT_EQ(CurrentTpl(), efi::Tpl::Callback);
            return result;
        });
    }

    char16_t port[4] = u"8";
    char16_t secret[6] = {};
    PostEditField fields[2] = {{.label = 3, .maximumLength = 3, .characters = CharacterClass::Digits, .text = port},
                               {.label = 4, .maximumLength = 5, .masked = 1, .text = secret}};
};

TEST_F(PostEditBox, FieldsKeepToTheirClassAndMaximumAndHideSecrets) {
    Open();
    firmware.Type(u"a!0+1");
    firmware.Press(fake::kEnter);
    firmware.Type(u"zyxwvu");
    EXPECT_EQ(ConsoleArea(console, 38, 13, 23, 4),
              "┌─────── Log in ──────┐\n"
              "│     Port [801]      │\n"
              "│   Secret [*****]    │\n"
              "└─────────────────────┘\n");
    EXPECT_TRUE(console.mode.cursorVisible);
    EXPECT_EQ(console.mode.cursorColumn, 55);

    firmware.Press(fake::kHome, fake::kBackspace, fake::kEnd, fake::kEnter);
    EXPECT_EQ(status, Status::Success);
    EXPECT_EQ(std::u16string(port), u"80");
    EXPECT_EQ(std::u16string(secret), u"zyxwv");
    EXPECT_EQ(console.transcript.find(u'z'), std::u16string::npos);
    EXPECT_FALSE(console.mode.cursorVisible);
}

TEST_F(PostEditBox, TheFilterSeesEveryCharacterAndEscKeepsTheOldText) {
    fields[0].characters = CharacterClass::Filtered;
    Open([](uint16_t field, char16_t character, const char16_t* text) {
        return field == 0 && character == u'.' && text[1] == 0;
    });
    firmware.Type(u"1..");
    EXPECT_TRUE(console.Shows(u"[8. ]"));
    firmware.Press(fake::kEsc);
    EXPECT_EQ(status, Status::Aborted);
    EXPECT_EQ(std::u16string(port), u"8");
}

}  // namespace
}  // namespace ovani
