// The engine's text-mode setup on the reference board's forms, driven by keys and read as text.
#include <gmock/gmock.h>

#include "board/simulated/security_drive.h"
#include "engine/forms/ifr_accessors.h"
#include "engine/forms/tables.h"
#include "engine/hii/strings.h"
#include "engine/questions/control_values.h"
#include "engine/text_setup/application.h"
#include "engine/variables/cache.h"
#include "include/variables/password_record.h"
#include "platform/base/strings.h"
#include "post/security/drive_security.h"
#include "tests/engine/text_screen.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

class TextSetup : public SystemTest {
protected:
    void Open() {
        LoadForms();
        firmware.Start([this] { result = RunTextSetup(); });
    }

    UiFrame& Controls() {
        UiApplication* setup = CurrentTextSetup();
        return *setup->Page(setup->CurrentPage())->FrameOfType(FrameType::Controls);
    }
    std::u16string FocusedPrompt() {
        const UiControl* focused = Controls().Focused();
        return focused ? GetString(focused->Record().handle, IfrPromptToken(focused->Record().opcode)) : u"";
    }
    std::u16string PageTitle() {
        const PageRecord& page = Tables().pages.at(CurrentTextSetup()->CurrentPage());
        return GetString(page.handle, page.title);
    }
    void OpenTab(std::u16string_view title) {
        for (int i = 0; i < 12 && PageTitle() != title; ++i) firmware.Press(fake::kRight);
        ASSERT_EQ(ToUtf8(PageTitle()), ToUtf8(title));
    }
    void FocusOn(std::u16string_view prompt) {
        for (int i = 0; i < 40 && FocusedPrompt() != prompt; ++i) firmware.Press(fake::kDown);
        ASSERT_EQ(ToUtf8(FocusedPrompt()), ToUtf8(prompt));
    }
    /// Opens the sub-page, list or dialog of the row with that prompt.
    void EnterOn(std::u16string_view prompt) {
        FocusOn(prompt);
        firmware.Press(fake::kEnter);
    }
    /// The controls frame of the 100-column layout with its scroll bar, without blanks at the ends of lines.
    std::string ControlsArea() { return Trimmed(ConsoleArea(firmware.console, 1, 3, 65, 26)); }
    std::string Row(size_t row) { return Trimmed(ConsoleArea(firmware.console, 0, row, 100, 1)); }
    static std::string Trimmed(std::string text) {
        std::string trimmed;
        for (size_t start = 0; start < text.size();) {
            const size_t end = text.find('\n', start);
            std::string line = text.substr(start, end - start);
            line.erase(line.find_last_not_of(' ') + 1);
            trimmed += line + "\n";
            start = end + 1;
        }
        while (trimmed.ends_with("\n\n")) trimmed.pop_back();
        return trimmed;
    }
    void Dump() { std::cout << firmware.console.Text(); }

    Status result = Status::NotStarted;
};

TEST_F(TextSetup, WalksThroughTheBoardsFormsEditsEveryKindAndSaves) {
    Open();
    OpenTab(u"Main");
    EXPECT_EQ(ControlsArea(), R"(  Firmware Information
  Motherboard                          Brask M100-ORBIT
  Platform Firmware                    Host
  UEFI Revision                        2.7
  :--:
  Processor and Memory
  Processor                            Orbit R7 3800 8-Core
                                       Processor
  Processor Speed                      3600 MHz
  Total Memory                         32768 MB
  Memory Speed                         3200 MHz
  :--:
  System Language                      [English]
  System Date                          [Thursday 03/14/2024]
  System Time                          [09:26:53]
► Security
)");

    // The date and time go to the clock at once.
    FocusOn(u"System Date");
    firmware.Press(u'+');
    EXPECT_EQ(firmware.clock.Now().month, 4);
    FocusOn(u"System Time");
    firmware.Press(u'0', u'7', fake::kTab);
    EXPECT_EQ(firmware.clock.Now().hour, 7);
    EXPECT_TRUE(firmware.console.Shows(u"System Date                          [Sunday 04/14/2024]"));

    // A sub-page shows only its tab; its password is asked for twice and kept as the engine stores it.
    EnterOn(u"Security");
    EXPECT_EQ(Row(1), "                       Main\n");
    EnterOn(u"Administrator Password");
    EXPECT_TRUE(firmware.console.Shows(u"Create New Password"));
    firmware.Type(u"abc");
    firmware.Press(fake::kEnter);
    EXPECT_TRUE(firmware.console.Shows(u"Confirm New Password"));
    firmware.Type(u"abc");
    firmware.Press(fake::kEnter);
    firmware.Press(fake::kEsc);
    EXPECT_EQ(ToUtf8(PageTitle()), "Main");

    // Optimized defaults undo a change; then a one-of, a checkbox, a typed number and a string are changed.
    OpenTab(u"Tuning");
    FocusOn(u"Overclock Tuner");
    firmware.Press(u'+');
    EXPECT_TRUE(firmware.console.Shows(u"Base Clock (MHz)"));
    firmware.Press(fake::F(5), fake::kEnter);
    EXPECT_FALSE(firmware.console.Shows(u"Base Clock (MHz)"));
    firmware.Press(u'+');
    FocusOn(u"Base Clock (MHz)");
    firmware.Press(u'1', u'0', u'5', fake::kEnter);
    FocusOn(u"Performance Boost");
    firmware.Press(u'+');
    EnterOn(u"DRAM Timing Control");
    FocusOn(u"CAS Latency (tCL)");
    firmware.Press(fake::kEnter, fake::kBackspace, fake::kBackspace, fake::kBackspace, fake::kBackspace, u'1', u'6',
                   fake::kEnter);
    firmware.Press(fake::kEsc);

    // The reset button puts back the defaults of its own page only.
    EnterOn(u"Power Limits");
    FocusOn(u"Sustained Power Limit (W)");
    firmware.Press(u'7', u'0', fake::kEnter);
    EXPECT_TRUE(firmware.console.Shows(u"Sustained Power Limit (W)            70"));
    EnterOn(u"Restore These Limits");
    EXPECT_TRUE(firmware.console.Shows(u"Sustained Power Limit (W)            65"));
    firmware.Press(fake::kEsc);
    EXPECT_EQ(ToUtf8(PageTitle()), "Tuning");

    // An ordered list is rearranged in its list box.
    OpenTab(u"Advanced");
    EnterOn(u"PCI Express");
    FocusOn(u"Display Priority");
    firmware.Press(fake::kEnter, fake::kDown, u'+');
    EXPECT_EQ(ControlsArea(), R"(  PCIEX16 Link Speed                   [Auto]
  Above 4G Decoding                    [Enabled]
  Resizable BAR                        [Disabled]
  Display Priority                     [PCIEX16]
                                       [PCIEX4]
                                       [Integrated]




                                   ┌──── Display Priority ───┐
                                   │ PCIEX4                  │
                                   │ PCIEX16                 │
                                   │ Integrated              │
                                   └─────────────────────────┘
)");
    firmware.Press(fake::kEnter);

    firmware.Press(fake::F(10));
    EXPECT_TRUE(firmware.console.Shows(u"Save configuration and exit?"));
    firmware.Press(fake::kEnter);
    ASSERT_EQ(firmware.GetState(), fake::State::Returned);
    EXPECT_EQ(result, Status::Success);

    EXPECT_EQ(StoredValue(u"Overclock Tuner"), 1u);
    EXPECT_EQ(StoredValue(u"Base Clock (MHz)"), 105u);
    EXPECT_EQ(StoredValue(u"Performance Boost"), 1u);
    EXPECT_EQ(StoredValue(u"Sustained Power Limit (W)"), 65u);
    EXPECT_THAT(StoredBytes(u"CAS Latency (tCL)"), testing::ElementsAre('1', 0, '6', 0, 0, 0, 0, 0));
    EXPECT_THAT(StoredBytes(u"Display Priority"), testing::ElementsAre(2, 1, 3));
    const auto passwords = firmware.variables.Get<PasswordRecord>();
    const ByteSpan administrator =
        BytesOfElements(std::u16string_view(passwords.administrator, PasswordRecord::kMaxLength));
    EXPECT_EQ(Bytes(administrator.begin(), administrator.end()),
              EncodePassword(u"ABC", sizeof passwords.administrator));
}

TEST_F(TextSetup, AnEmptyNewDrivePasswordIsConfirmedBeforeItClearsThePassword) {
    InstallBoard();
    ASSERT_EQ(board::InstallSecurityDrive(), Status::Success);
    StartDriver();
    ASSERT_TRUE(UpdateDriveSecurityVariable(0));
    Open();
    OpenTab(u"Main");
    EnterOn(u"Security");
    EnterOn(u"Drive Passwords");
    FocusOn(u"Set Drive User Password");
    const auto userPassword = [this] {
        const auto state = firmware.variables.Get<board::SecurityDriveState>();
        return std::string(reinterpret_cast<const char*>(state.user.data()));
    };
    const auto answer = [this](std::initializer_list<std::u16string_view> texts) {
        firmware.Press(fake::kEnter);
        for (const std::u16string_view text : texts) {
            firmware.Type(text);
            firmware.Press(fake::kEnter);
        }
    };
    answer({u"abc", u"abc"});
    ASSERT_EQ(userPassword(), "ABC");

    // The current password, then an empty new one: it is asked for again, and only the same answer clears it.
    answer({u"abc", u""});
    EXPECT_TRUE(firmware.console.Shows(u"Confirm New Password"));
    firmware.Type(u"x");
    firmware.Press(fake::kEnter);
    EXPECT_TRUE(firmware.console.Shows(u"Invalid Password"));
    firmware.Press(fake::kEnter);
    EXPECT_EQ(userPassword(), "ABC");

    answer({u"abc", u""});
    EXPECT_TRUE(firmware.console.Shows(u"Confirm New Password"));
    firmware.Press(fake::kEnter);
    EXPECT_EQ(userPassword(), "");
}

TEST_F(TextSetup, EscRetracesTheWayAndOnATabAsksWhetherToLeave) {
    Open();
    OpenTab(u"Advanced");
    EnterOn(u"Onboard Devices");
    EnterOn(u"Serial Port Configuration");
    EXPECT_TRUE(firmware.console.Shows(u"Serial Port"));
    firmware.Press(fake::kEsc);
    EXPECT_EQ(ToUtf8(PageTitle()), "Onboard Devices");
    firmware.Press(fake::kEsc);
    EXPECT_EQ(ToUtf8(PageTitle()), "Advanced");

    // F11 and a report of the lock keys change nothing; Esc on a tab asks, and No stays.
    firmware.Press(fake::F(11), fake::Key(KeyRecord{.toggleState = efi::kKeyStateExposed | efi::kCapsLockActive}));
    EXPECT_EQ(ToUtf8(PageTitle()), "Advanced");
    firmware.Press(fake::kEsc);
    EXPECT_TRUE(firmware.console.Shows(u"Quit without saving?"));
    firmware.Press(fake::kRight, fake::kEnter);
    EXPECT_EQ(firmware.GetState(), fake::State::Running);
    firmware.Press(fake::kEsc, fake::kEnter);
    EXPECT_EQ(firmware.GetState(), fake::State::Returned);
}

}  // namespace
}  // namespace ovani::test
