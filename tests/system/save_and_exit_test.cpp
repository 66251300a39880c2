// Leaving setup: the list of changes, saving and resetting, the confirmations of the function keys, and what stays
// when a save cannot be made.
#include <gmock/gmock.h>

#include "engine/variables/cache.h"
#include "include/variables/event_log.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"
#include "setupui/advanced/navigation.h"
#include "tests/setupui/setup_user.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

using testing::IsEmpty;
using testing::UnorderedElementsAre;

// A function key arrives as a scan code with a zero character, as UEFI reports keys that print
// nothing.
constexpr fake::Key kF1{efi::kScanF1, 0}, kF2{efi::kScanF2, 0}, kF5{efi::kScanF5, 0}, kF10{efi::kScanF10, 0};

class SaveAndExit : public SystemTest {
protected:
    // Tests that end in a reset have no setup left to close, so the state is checked first.
    ~SaveAndExit() override {
        if (firmware.GetState() == fake::State::Running) CloseSetup();
    }

    /// A one-of and a hexadecimal number changed, and a switch changed and changed back.
    void MakeTwoChanges() {
        EnterSetup();
        OpenTab(u"Tuning");
        ChooseOption(u"Overclock Tuner", u"Manual");
        // Goes straight to the page that holds the control, so the test does not depend on the
        // path of menus to it.
        ShowAdvancedPage(Control(u"I/O Address").page);
        TypeIntoRow(u"I/O Address", u"2f0");
        OpenTab(u"Tuning");
        // Two Enters turn the switch over and back. Its value is then the stored one again, so it
        // must not appear among the changes.
        EnterRow(u"Performance Boost");
        EnterRow(u"Performance Boost");
    }

    // Knows a change by the "]->[" between its old and new value. It reads what is on the screen,
    // so the list of changes has to be open.
    static std::vector<std::u16string> ListedChanges() {
        std::vector<std::u16string> lines;
        for (const VisibleText& text : VisibleTexts()) {
            if (text.text.find(u"]->[") != std::u16string::npos) lines.push_back(text.text);
        }
        return lines;
    }

    // Splits the variable at its zero characters: "A", zero, "B", zero gives A and B, and the last
    // zero adds no empty string. Without a closing zero the rest is still taken, since min turns
    // npos into the end of the text. A missing variable gives an empty list.
    std::vector<std::u16string> StoredLog() const {
        std::vector<std::u16string> strings;
        const auto* log = firmware.variables.Find(BiosEventLog::kName, BiosEventLog::kGuid);
        if (!log) return strings;
        std::u16string text(log->data.size() / sizeof(char16_t), u'\0');
        // Copied as bytes into a real char16_t string, because the variable's data is a plain byte
        // array.
        CopyBytes(MutableByteSpan(reinterpret_cast<uint8_t*>(text.data()), text.size() * 2), log->data);
        for (size_t start = 0; start < text.size();) {
            const size_t end = std::min(text.find(u'\0', start), text.size());
            strings.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return strings;
    }
};

TEST_F(SaveAndExit, F10ListsWhatChangedAndOkSavesItLogsItAndResets) {
    InstallBoard();
    // Read before the edits, since the expected line shows the old value and this depends on the
    // board.
    const uint64_t address = StoredValue(u"I/O Address");
    MakeTwoChanges();
    firmware.Press(kF10);
    WaitForRest();
    // Kept for the comparison with the log, because after the reset the list is no longer on the
    // screen.
    const auto listed = ListedChanges();
    EXPECT_THAT(listed,
                UnorderedElementsAre(u"Overclock Tuner [Auto]->[Manual]", Format(u"I/O Address [%x]->[2f0]", address)));
    // Opening the list must not write the log yet. That happens with the save.
    EXPECT_EQ(firmware.variables.Find(BiosEventLog::kName, BiosEventLog::kGuid), nullptr);

    firmware.Press(fake::kEnter);
    EXPECT_EQ(firmware.GetState(), fake::State::Reset);
    EXPECT_EQ(firmware.resetType, efi::ResetType::Cold);
    EXPECT_EQ(StoredValue(u"I/O Address"), 0x2F0u);
    const auto log = StoredLog();
    // One stamp and one line for each of the two changes.
    ASSERT_EQ(log.size(), 3u);
    // The time depends on the clock, so just the length of the stamp is compared, which is 21
    // characters.
    EXPECT_EQ(log[0].size(), std::u16string_view(u"[2026/12/18 01:33:59]").size());
    // The log must hold the same lines in the same order as the list the user agreed to.
    EXPECT_EQ(std::vector(log.begin() + 1, log.end()), listed);

    // After the reset, Last Modified shows the stamp and the two lines.
    firmware.resetType.reset();
    EnterSetup();
    ClickText(u"Last Modified");
    for (const std::u16string& line : log) EXPECT_TRUE(ShowsText(line)) << Narrow(line);
}

TEST_F(SaveAndExit, CancelKeepsTheEditsAndWritesNothing) {
    MakeTwoChanges();
    // Cleared after the edits, so whatever is in the log below was written by F10 or by Cancel.
    firmware.variables.writeLog.clear();
    firmware.Press(kF10);
    ClickText(u"Cancel");
    EXPECT_THAT(firmware.variables.writeLog, IsEmpty());
    EXPECT_TRUE(Changes().valuesChanged);
    // Opening the list again shows that the edits themselves are still there, and not just the
    // flag.
    firmware.Press(kF10);
    EXPECT_EQ(ListedChanges().size(), 2u);
}

TEST_F(SaveAndExit, F2TakesBackTheEditsAndF5LoadsDefaultsWithoutStoringThem) {
    InstallBoard();
    const uint64_t address = StoredValue(u"I/O Address");
    MakeTwoChanges();
    firmware.variables.writeLog.clear();
    firmware.Press(kF2);
    ClickText(u"Ok");
    // With the edits taken back, the list has nothing to show and says so.
    firmware.Press(kF10);
    EXPECT_TRUE(ShowsText(u"You have not made any changes to the BIOS settings."));
    ClickText(u"Cancel");

    firmware.Press(kF5);
    ClickText(u"Ok");
    std::erase(firmware.variables.writeLog, u"SecureVarPresent");  // a volatile summary, refreshed after both
    EXPECT_THAT(firmware.variables.writeLog, IsEmpty());
    // The defaults changed the values being edited, not the store, which still has what it had
    // before all of this.
    EXPECT_EQ(StoredValue(u"I/O Address"), address);

    firmware.Press(kF1);
    EXPECT_TRUE(ShowsText(u"F10: Save"));
}

// The page is shown again with the row that had the focus, drawn focused with its help, and the arrows go on from it.
TEST_F(SaveAndExit, DefaultsAndPreviousValuesLeaveTheFocusOnTheRowThatHadIt) {
    EnterSetup();
    for (const fake::Key key : {kF5, kF2}) {
        // Each entry holds the tab, the row to focus, the start of that row's help and the row
        // below it.
        for (const auto& [tab, row, help, next] :
             {std::tuple{u"Tools", u"OVANI User Profile", u"Loads or saves all settings", u"Variable Store Usage"},
              std::tuple{u"Exit", u"Load Optimized Defaults", u"Sets everything but", u"Save Changes & Reset"}}) {
            SCOPED_TRACE(ToUtf8(tab));
            OpenTab(tab);
            FocusRow(row);
            firmware.Press(key);
            ClickText(u"Ok");
            EXPECT_EQ(FocusedRow(), row);
            const auto texts = VisibleTexts();
            const std::u16string_view start = help;
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                    [start](const VisibleText& text) { return text.text.starts_with(start); }));
            // A focus that was merely drawn would pass the checks above. The arrow moves from the
            // row that really has it.
            firmware.Press(fake::kDown);
            EXPECT_EQ(FocusedRow(), next);
        }
    }
}

TEST_F(SaveAndExit, ARefusedOrFailedSaveStaysInSetupWithTheEdits) {
    // The first round is refused by the form before anything is stored, and the second passes the
    // form and fails at the full store. Both must end the same way.
    for (const bool storeFull : {false, true}) {
        SCOPED_TRACE(storeFull ? "store full" : "no-submit condition");
        MakeTwoChanges();
        if (storeFull) {
            // Set after the edits, so that opening setup and editing still had a working store.
            firmware.variables.capacity = 0;
        } else {
            EnterRow(u"Power Limits");
            TypeIntoRow(u"Peak Power Limit (W)", u"40");  // below the sustained power, which the form refuses
        }
        firmware.Press(kF10);
        ClickText(u"Ok");
        WaitForRest();
        EXPECT_EQ(firmware.GetState(), fake::State::Running);
        EXPECT_FALSE(firmware.resetType);
        // A save that did not happen must leave no entry in the log of changes.
        EXPECT_EQ(firmware.variables.Find(BiosEventLog::kName, BiosEventLog::kGuid), nullptr);
        firmware.Press(fake::kEnter);  // the box that says why
        firmware.Press(kF10);
        // At least two and not exactly two, since the first round has also edited the power limit.
        EXPECT_GE(ListedChanges().size(), 2u);
        // The next round enters setup anew and saves again, so this one is closed and the store
        // gets its room back.
        CloseSetup();
        firmware.variables.capacity = 256 * 1024;
    }
}

}  // namespace
}  // namespace ovani::test
