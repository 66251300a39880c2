// Setting, changing and clearing the setup's passwords through their dialog.
#include <gmock/gmock.h>

#include "board/simulated/security_drive.h"
#include "engine/questions/control_values.h"
#include "engine/variables/cache.h"
#include "platform/base/format.h"
#include "platform/base/protocols.h"
#include "platform/base/strings.h"
#include "post/security/drive_security.h"
#include "tests/sample_driver/sample_driver.h"
#include "tests/setupui/setup_user.h"
#include "tests/support/freed_memory.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

constexpr std::u16string_view kQuestion = u"Administrator Password";

class PasswordDialog : public SystemTest {
protected:
    ~PasswordDialog() override { CloseSetup(); }

    void OpenDialog(std::u16string_view question = kQuestion) {
        EnterRow(question);
        ASSERT_TRUE(ShowsText(u"Enter Password"));
    }

    /// Queues the keys whole before the dialog reads any of them, as a paste or a fast typist gives them.
    void TypeAtOnce(std::u16string_view typed) {
        firmware.keyboard.Queue(typed);
        firmware.program.Settle();
        WaitForRest();
    }

    /// Types into the fields that the dialog shows, in their order, and presses Ok.
    void Answer(std::initializer_list<std::u16string_view> fields, std::u16string_view question = kQuestion) {
        OpenDialog(question);
        for (const std::u16string_view text : fields) {
            firmware.Type(text);
            firmware.Press(fake::kTab);
        }
        ClickText(u"Ok");
    }

    /// Setup on the page of the question, with `password` set through the dialog.
    void EnterWithPassword(std::u16string_view password) {
        EnterSetup();
        EnterRow(u"Security");
        Answer({password, password});
    }

    /// The page of the board's simulated drive, which has no password yet.
    void OpenDrivePage() {
        InstallBoard();
        ASSERT_EQ(board::InstallSecurityDrive(), Status::Success);
        StartDriver();
        ASSERT_TRUE(UpdateDriveSecurityVariable(0));
        EnterSetup();
        EnterRow(u"Security");
        EnterRow(u"Ovani Simulated SATA SSD 256GB");
    }

    /// The user password that the simulated drive keeps.
    std::string DriveUserPassword() {
        const auto state = firmware.variables.Get<board::SecurityDriveState>();
        return std::string(reinterpret_cast<const char*>(state.user.data()));
    }

    Bytes Stored() { return WorkingField(Control(kQuestion)); }

    static Bytes WorkingField(const ControlRecord& question) {
        const QuestionField field = FieldOf(question);
        Bytes bytes(field.width);
        EXPECT_EQ(VariableFieldGet(field.variable, field.offset, bytes), Status::Success);
        return bytes;
    }

    /// Sets a new password in the dialog that is open, which the store refuses with that status.
    void ExpectRefusal(std::u16string_view text, std::u16string_view status) {
        ASSERT_TRUE(ShowsText(u"Create New Password"));
        for (int field = 0; field < 2; ++field) {
            firmware.Type(text);
            firmware.Press(fake::kTab);
        }
        ClickText(u"Ok");
        EXPECT_TRUE(ShowsText(Format(u"The password could not be changed (%s).", std::u16string(status).c_str())));
        ClickText(u"Ok");
    }

    Bytes Encoded(std::u16string_view text) { return EncodePassword(text, FieldOf(Control(kQuestion)).width); }
};

TEST_F(PasswordDialog, SetsChangesAndClearsAPasswordWithoutRegardToCase) {
    EnterSetup();
    EnterRow(u"Security");
    OpenDialog();
    EXPECT_FALSE(ShowsText(u"Enter Current Password"));
    ClickText(u"Cancel");

    Answer({u"secret", u"secret"});
    EXPECT_EQ(Stored(), Encoded(u"SECRET"));

    // Now the current one is asked for, and a wrong or missing one changes nothing.
    OpenDialog();
    EXPECT_TRUE(ShowsText(u"Enter Current Password"));
    ClickText(u"Cancel");
    Answer({u"wrong", u"other", u"other"});
    EXPECT_TRUE(ShowsText(u"Invalid Current Password. Retry?"));
    ClickText(u"Cancel");
    Answer({u"", u"other", u"other"});
    EXPECT_TRUE(ShowsText(u"Invalid Password"));
    ClickText(u"Cancel");
    EXPECT_EQ(Stored(), Encoded(u"SECRET"));

    Answer({u"Secret", u"other", u"othex"});  // the two new ones differ
    EXPECT_TRUE(ShowsText(u"Invalid Password"));
    ClickText(u"Cancel");
    Answer({u"Secret", u"new1", u"NEW1"});
    EXPECT_EQ(Stored(), Encoded(u"NEW1"));

    Answer({u"new1", u"", u""});
    EXPECT_TRUE(ShowsText(u"Clear Old Password. Continue?"));
    ClickText(u"Ok");
    EXPECT_EQ(Stored(), Bytes(Stored().size()));
}

TEST_F(PasswordDialog, RefusesPasswordsOutsideTheLengthsAndKeepsNoKeystrokeBeyondTheField) {
    EnterSetup();
    EnterRow(u"Security");
    Answer({u"ab", u"ab"});  // shorter than the board's three characters
    EXPECT_TRUE(ShowsText(u"Invalid Password"));
    ClickText(u"Cancel");
    EXPECT_EQ(Stored(), Bytes(Stored().size()));

    const size_t room = FieldOf(Control(kQuestion)).width / sizeof(char16_t);
    const std::u16string longest(room, u'A');
    Answer({longest + u"BC", longest});
    EXPECT_EQ(Stored(), Encoded(longest));
}

// Enter moves on to the next field, and from the last one to Ok, which the next Enter presses; Tab moves on as a paste
// or a fast typist gives it. Each answer is queued whole before the dialog reads any of it.
TEST_F(PasswordDialog, KeysTypedFasterThanTheScreenAllReachTheFields) {
    EnterSetup();
    EnterRow(u"Security");
    for (const auto* typed : {u"secret\rsecret\r\r", u"secret\rbetter\rbetter\r\r", u"better\tsecret\tsecret\t\r",
                              u"secret\tbetter\tbetter\r\r"}) {
        OpenDialog();
        TypeAtOnce(typed);
        ASSERT_FALSE(ShowsText(u"Enter Password")) << ToUtf8(typed);
        EXPECT_EQ(FocusedRow(), kQuestion);
    }
    EXPECT_EQ(Stored(), Encoded(u"BETTER"));
}

// A held Tab moves one field on from a field that was not typed into, as a held arrow key does.
TEST_F(PasswordDialog, AHeldTabMovesOneField) {
    EnterSetup();
    EnterRow(u"Security");
    OpenDialog();
    for (int held = 0; held < 3; ++held) firmware.keyboard.Queue(fake::kTab);
    firmware.program.Settle();
    WaitForRest();
    firmware.Type(u"x");
    EXPECT_EQ(TextRightOf(u"Confirm New Password"), u"*");
}

// Enter and Tab move on from a field left empty on purpose as from one typed into, and what is typed fast behind them
// is meant for the next field: the current password and two empty new ones in one burst ask whether to clear it, and
// an empty new password with a confirmation behind it is refused as two that differ, or, behind an empty current one
// too, as a password missing.
TEST_F(PasswordDialog, KeysTypedFastGoOnPastAFieldLeftEmpty) {
    EnterWithPassword(u"secret");
    struct Burst {
        const char16_t* typed;
        const char16_t* answer;
    };
    for (const auto& [typed, answer] : {
             Burst{u"secret\r\r\r\r", u"Clear Old Password. Continue?"},
             Burst{u"secret\t\t\t\r", u"Clear Old Password. Continue?"},
             Burst{u"secret\r\t\r\r", u"Clear Old Password. Continue?"},
             Burst{u"secret\r\rbetter\r\r", u"Invalid Password"},
             Burst{u"secret\t\tbetter\t\r", u"Invalid Password"},
             Burst{u"\rbetter\rbetter\r\r", u"Invalid Password"},
             Burst{u"\t\tbetter\t\r", u"Invalid Password"},
         }) {
        OpenDialog();
        TypeAtOnce(typed);
        EXPECT_TRUE(ShowsText(answer)) << ToUtf8(typed);
        ClickText(u"Cancel");
        ASSERT_FALSE(ShowsText(u"Enter Password")) << ToUtf8(typed);
    }
    EXPECT_EQ(Stored(), Encoded(u"SECRET"));

    // The question itself is not answered by what comes behind the Enter that asks it.
    OpenDialog();
    TypeAtOnce(u"secret\r\r\r\r\r\r");
    EXPECT_TRUE(ShowsText(u"Clear Old Password. Continue?"));
    ClickText(u"Ok");
    EXPECT_EQ(Stored(), Bytes(Stored().size()));
}

// Held on a field that was not typed into, Enter and Tab move one field on, as a held arrow key does.
TEST_F(PasswordDialog, AKeyHeldOnAnEmptyFieldMovesOneField) {
    EnterWithPassword(u"secret");
    for (const fake::Key key : {fake::kEnter, fake::kTab}) {
        OpenDialog();
        for (int held = 0; held < 3; ++held) firmware.keyboard.Queue(key);
        firmware.program.Settle();
        WaitForRest();
        firmware.Type(u"x");
        EXPECT_EQ(TextRightOf(u"Create New Password"), u"*");
        ClickText(u"Cancel");
    }
}

// A held arrow key moves on from a field once, and what is queued behind it is dropped, as on any other row; what is
// typed before it stays in the field that it was typed into.
TEST_F(PasswordDialog, AnArrowKeyHeldOverTheFieldsStopsWhenItIsLetGo) {
    EnterSetup();
    EnterRow(u"Security");
    OpenDialog();
    firmware.keyboard.Queue(u"secret");
    for (int held = 0; held < 3; ++held) firmware.keyboard.Queue(fake::kDown);
    firmware.program.Settle();
    WaitForRest();
    firmware.keyboard.Queue(u"secret\r\r");
    firmware.program.Settle();
    WaitForRest();
    EXPECT_FALSE(ShowsText(u"Enter Password"));
    EXPECT_EQ(Stored(), Encoded(u"SECRET"));
}

// The prompt at the start takes every printable character, so the dialog must keep each of them too, or the password
// that it stores is not the one the user typed, and cannot be typed to get in.
TEST_F(PasswordDialog, KeepsSpacesAndSignsThatAreTypedIntoAField) {
    EnterSetup();
    EnterRow(u"Security");
    Answer({u"my pass", u"my pass"});
    EXPECT_EQ(Stored(), Encoded(u"MY PASS"));
    Answer({u"my pass", u" a-b+c ", u" a-b+c "});
    EXPECT_EQ(Stored(), Encoded(u" A-B+C "));
}

TEST_F(PasswordDialog, WhatIsTypedIsWipedBeforeItsMemoryGoes) {
    EnterSetup();
    EnterRow(u"Security");
    // Twenty characters, the most the question takes: a field that grows as they come would leave copies behind.
    const std::u16string first = u"qzxjvkwpbgqzxjvkwpbg", second = u"jwvxqkzpmfjwvxqkzpmf";
    const FreedMemoryWatch watch({u"qzxjvk", u"QZXJVK", u"jwvxqk", u"JWVXQK"});
    Answer({first, first});
    ASSERT_EQ(Stored(), Encoded(first));
    Answer({first, second, second});
    ASSERT_EQ(Stored(), Encoded(second));
    Answer({u"wrong", second, second});
    ClickText(u"Cancel");
    EXPECT_EQ(watch.Found(), 0u);
}

TEST_F(PasswordDialog, ADriveThatRefusesThePasswordSaysSo) {
    ASSERT_NO_FATAL_FAILURE(OpenDrivePage());
    FreezeSecurityDrives();  // from now on the drive refuses every security command

    EnterRow(u"Set Drive User Password");
    EXPECT_FALSE(ShowsText(u"Enter Current Password"));
    ASSERT_NO_FATAL_FAILURE(ExpectRefusal(u"secret", u"EFI_ACCESS_DENIED"));
    const auto* drive = firmware.variables.Find(board::SecurityDriveState::kName, board::SecurityDriveState::kGuid);
    EXPECT_TRUE(!drive ||
                Bytes(drive->data.begin(), drive->data.begin() + kHddPasswordBytes) == Bytes(kHddPasswordBytes));
}

TEST_F(PasswordDialog, TheCurrentDrivePasswordAndTwoEmptyFieldsRemoveTheDrivesProtection) {
    ASSERT_NO_FATAL_FAILURE(OpenDrivePage());
    const auto answer = [this](std::initializer_list<std::u16string_view> fields) {
        Answer(fields, u"Set Drive User Password");
    };

    answer({u"Disk77", u"Disk77"});
    ASSERT_EQ(DriveUserPassword(), "DISK77");
    EXPECT_EQ(TextRightOf(u"User Password Status"), u"Installed");

    // Two empty fields without the current password, or with a wrong one, leave the protection on.
    answer({u"", u"", u""});
    EXPECT_TRUE(ShowsText(u"Invalid Password"));
    ClickText(u"Cancel");
    answer({u"Disk78", u"", u""});
    EXPECT_TRUE(ShowsText(u"Invalid Current Password. Retry?"));
    ClickText(u"Cancel");
    EXPECT_EQ(DriveUserPassword(), "DISK77");

    answer({u"disk77", u"", u""});
    ASSERT_FALSE(ShowsText(u"Invalid Password"));
    EXPECT_FALSE(ShowsText(u"could not be changed"));
    EXPECT_EQ(DriveUserPassword(), "");
    EXPECT_EQ(TextRightOf(u"User Password Status"), u"Not Installed");

    // Without a password, Ok on empty fields changes nothing and asks nothing.
    answer({u"", u""});
    EXPECT_FALSE(ShowsText(u"Enter Password"));
    EXPECT_FALSE(ShowsText(u"Invalid Password"));
    EXPECT_FALSE(ShowsText(u"could not be changed"));
}

// Typed as one burst, the current password and two empty fields remove it too, with Enter or Tab between them.
TEST_F(PasswordDialog, ADrivePasswordIsRemovedByKeysTypedAsOneBurst) {
    ASSERT_NO_FATAL_FAILURE(OpenDrivePage());
    for (const auto* typed : {u"disk77\r\r\r\r", u"disk77\t\t\t\r"}) {
        Answer({u"Disk77", u"Disk77"}, u"Set Drive User Password");
        ASSERT_EQ(DriveUserPassword(), "DISK77");
        OpenDialog(u"Set Drive User Password");
        TypeAtOnce(typed);
        ASSERT_FALSE(ShowsText(u"Enter Password")) << ToUtf8(typed);
        EXPECT_EQ(DriveUserPassword(), "") << ToUtf8(typed);
        EXPECT_EQ(TextRightOf(u"User Password Status"), u"Not Installed");
    }
}

TEST_F(PasswordDialog, ADriverThatRefusesThePasswordSaysSoAndKeepsNone) {
    SampleDriver sample;
    sample.On(SampleQuestion::Secret, efi::BrowserAction::Changing,
              [](const board::CallbackRequest&) { return Status::InvalidParameter; });
    InstallBoard();
    ASSERT_EQ(sample.Install(), Status::Success);
    EnterSetup();
    OpenTab(u"Advanced");
    EnterRow(u"Sample Adapter");

    EnterRow(u"Adapter Secret");
    ASSERT_NO_FATAL_FAILURE(ExpectRefusal(u"abcd", u"EFI_INVALID_PARAMETER"));
    const Bytes stored = WorkingField(Control(u"Adapter Secret"));
    EXPECT_EQ(stored, Bytes(stored.size()));
    CloseSetup();  // while the driver is still there
}

}  // namespace
}  // namespace ovani::test
