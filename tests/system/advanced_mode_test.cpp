// Browsing and changing the reference board's settings, and those of another driver, in the Advanced mode.
#include <gmock/gmock.h>

#include "engine/forms/tables.h"
#include "engine/hii/languages.h"
#include "engine/questions/control_values.h"
#include "engine/variables/cache.h"
#include "gui/core/screen.h"
#include "include/main_formset.h"
#include "platform/base/events.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"
#include "setupui/advanced/navigation.h"
#include "setupui/questions/form_ids.h"
#include "setupui/session/session.h"
#include "tests/sample_driver/sample_driver.h"
#include "tests/setupui/setup_user.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

using efi::BrowserAction;
using testing::Contains;
using testing::Not;

uint16_t ShownForm() { return Tables().Page(CurrentPageIndex)->formId; }

using AdvancedMode = SystemTest;

// Left from Main must land on the first entry of the tab list. The loop then goes through the list
// with Right, and one more Right after the last tab must show Favourites.
TEST_F(AdvancedMode, OpensOnTheMainTabAndTheArrowKeysGoRoundTheTabs) {
    EnterSetup();
    EXPECT_EQ(ShownForm(), form::kMain);
    EXPECT_EQ(FocusedRow(), u"System Language");
    firmware.Press(fake::kLeft);
    for (const uint16_t tab : form::kTabs) {
        EXPECT_EQ(ShownForm(), tab);
        firmware.Press(fake::kRight);
    }
    EXPECT_EQ(ShownForm(), form::kFavourites);
}

TEST_F(AdvancedMode, NoTextOfAnyPageIsCut) {
    EnterSetup();
    for (const PageRecord& page : Tables().pages) {
        // Pages that cannot be shown are skipped; the rest are opened by index, without walking
        // through the menus.
        if (!IsShowablePage(page)) continue;
        ShowAdvancedPage(page.index);
        WaitForRest();
        for (const VisibleText& text : VisibleTexts()) {
            // A text may be cut where the page scrolls under its edges: above 120, or across the
            // band from 565 to 577. One from 560 to 580 may be cut, while one from 530 to 550 must
            // be whole.
            const bool atScrollEdge = text.rect.top < 120 || (text.rect.bottom > 565 && text.rect.top < 577);
            EXPECT_TRUE(text.whole || atScrollEdge) << "form " << page.formId << ": " << ToUtf8(text.text);
        }
    }
}

TEST_F(AdvancedMode, SubPagesLeadBackToTheRowThatOpenedThemAndTabsRememberThem) {
    EnterSetup();
    OpenTab(u"Advanced");
    ClickText(u"Onboard Devices");
    EnterRow(u"Serial Port Configuration");
    OpenTab(u"Boot");
    OpenTab(u"Advanced");
    // The path is on the screen only if the Advanced tab came back to the sub-page it was left on,
    // so this click also checks that. It leads up to the parent page, with the focus on the row
    // that opened the sub-page.
    ClickText(u"Advanced\\Onboard Devices\\Serial Port Configuration");
    EXPECT_EQ(FocusedRow(), u"Serial Port Configuration");
    firmware.Press(fake::kEsc);
    EXPECT_EQ(ShownForm(), form::kAdvanced);
    EXPECT_EQ(FocusedRow(), u"Onboard Devices");
    // The help text of the focused row must be on the screen as well.
    const ControlRecord& row = Control(u"Onboard Devices");
    EXPECT_TRUE(ShowsText(firmware.hii.String(row.handle, row.help)));
}

TEST_F(AdvancedMode, TabGoesRoundTheFrameAndBackToTheRow) {
    EnterSetup();
    FocusRow(u"Security");
    // Tab leaves the rows for the frame around them, and Right moves on within it. Two more Tabs
    // must end on the row where the round began.
    firmware.Press(fake::kTab, fake::kRight);
    EXPECT_EQ(FocusedText(), u"English");
    firmware.Press(fake::kTab);
    EXPECT_EQ(FocusedText(), u"Last Modified");
    firmware.Press(fake::kTab);
    EXPECT_EQ(FocusedRow(), u"Security");
}

TEST_F(AdvancedMode, AChangeHidesAndGraysOtherRowsAtOnce) {
    EnterSetup();
    OpenTab(u"Advanced");
    ClickText(u"Power Management");
    // Enter flips the switch, which brings the alarm rows into view while Wake on LAN stays
    // enabled.
    EnterRow(u"Wake on Alarm");
    EXPECT_TRUE(ShowsText(u"Alarm Hour"));
    EXPECT_FALSE(IsRowGrayed(u"Wake on LAN"));

    // One change has two effects here: the alarm rows are hidden, so their text is gone, while
    // Wake on LAN stays listed but grayed.
    ClickValueOf(u"Deep Standby (ErP)");
    EXPECT_FALSE(FindText(u"Alarm Hour"));
    EXPECT_TRUE(IsRowGrayed(u"Wake on LAN"));
    EXPECT_FALSE(Changes().resetRequired);
    // The stored value is still 0, as the change lives only in the working copy until it is saved.
    EXPECT_EQ(StoredValue(u"Deep Standby (ErP)"), 0u);
}

TEST_F(AdvancedMode, EditsEveryKindOfNumberAndList) {
    EnterSetup();
    OpenTab(u"Advanced");
    EnterRow(u"PCI Express");
    ChooseOption(u"Display Priority", u"Integrated");
    // This row holds an ordered list. Picking an entry moves it to the front and the others
    // follow, so the row shows all three.
    EXPECT_EQ(TextRightOf(u"Display Priority"), u"Integrated, PCIEX16, PCIEX4");
    EXPECT_TRUE(Changes().resetRequired);

    ShowAdvancedPage(Control(u"I/O Address").page);
    TypeIntoRow(u"I/O Address", u"2fb");
    // The typed text is read as hexadecimal and brought down to a multiple of 8: 2FB becomes 2F8.
    EXPECT_EQ(TextRightOf(u"I/O Address"), u"2F8");

    OpenTab(u"Tuning");
    ChooseOption(u"CPU Core Voltage", u"Offset");
    FocusRow(u"CPU Core Voltage Offset (mV)");
    // Only the sign is checked, as a signed number must accept a minus typed straight into its
    // row.
    firmware.Press(u'-');
    EXPECT_TRUE(TextRightOf(u"CPU Core Voltage Offset (mV)").starts_with(u'-'));

    EnterRow(u"Power Limits");
    // Remembered before the edit, so the test needs no fixed default to compare with once the
    // limits are restored.
    const std::u16string limit = TextRightOf(u"Thermal Limit (°C)");
    TypeIntoRow(u"Thermal Limit (°C)", u"77");
    EXPECT_EQ(TextRightOf(u"Thermal Limit (°C)"), u"77");
    EnterRow(u"Restore These Limits");
    EXPECT_EQ(TextRightOf(u"Thermal Limit (°C)"), limit);
}

// A text row takes what is typed in place of its value, and keeps it when the focus moves on or Enter commits it.
TEST_F(AdvancedMode, ATextRowIsTypedOverAndKeptWhenTheFocusMovesOn) {
    // Reads the text from the working cache, not from the screen: it loads the whole variable and
    // cuts the question's bytes out by offset and width.
    const auto working = [this](std::u16string_view prompt) {
        const QuestionField field = FieldOf(Control(prompt));
        const Bytes bytes = WorkingCache().Load(field.variable);
        return TextFromBytes(ByteSpan(bytes).subspan(field.offset, field.width));
    };
    EnterSetup();
    OpenTab(u"Tuning");
    EnterRow(u"DRAM Timing Control");
    FocusRow(u"CAS Latency (tCL)");
    firmware.Type(u"16");
    // No Enter is pressed here; moving the focus away has to commit the text by itself.
    firmware.Press(fake::kDown);
    WaitForRest();
    EXPECT_EQ(working(u"CAS Latency (tCL)"), u"16");
    // Fatal, because the next text is typed into whichever row has the focus.
    ASSERT_EQ(FocusedRow(), u"RAS to CAS Read Delay (tRCDRD)");
    firmware.Type(u"18");
    firmware.Press(fake::kEnter);
    WaitForRest();
    EXPECT_EQ(working(u"RAS to CAS Read Delay (tRCDRD)"), u"18");
}

TEST_F(AdvancedMode, TheLanguageRowChangesTheLanguageInUse) {
    EnterSetup();
    FocusRow(u"System Language");
    // Plus steps to the next language without opening the list, and the language in use changes at
    // once, before anything is saved.
    firmware.Press(u'+');
    EXPECT_EQ(PlatformLangCache(), "fr-FR");
    // The prompt is now in another language, so the test asks only that a question row still has
    // the focus.
    EXPECT_FALSE(FocusedRow().empty());
    RestoreEntryLanguage();
    EXPECT_EQ(PlatformLangCache(), "en-US");
}

// Puts the sample driver's forms beside the board's. The destructor's body runs before the members
// are destroyed, so setup is closed while the driver still exists.
class OtherDriver : public SystemTest {
protected:
    ~OtherDriver() override { CloseSetup(); }

    void OpenItsPage() {
        // Board and driver are installed before setup opens, so the driver's row is already there
        // when the Advanced tab is shown.
        InstallBoard();
        ASSERT_EQ(sample.Install(), Status::Success);
        EnterSetup();
        OpenTab(u"Advanced");
        EnterRow(u"Sample Adapter");
    }

    SampleDriver sample;
};

TEST_F(OtherDriver, ARefusedChangeShowsTheOldValue) {
    const auto refuse = [](const board::CallbackRequest&) { return Status::InvalidParameter; };
    // One question of each editor kind: a drop-down, a number and a text. The refusal comes at the
    // Changing step, before the new value is taken.
    for (const auto question : {SampleQuestion::Mode, SampleQuestion::Level, SampleQuestion::Label}) {
        sample.On(question, BrowserAction::Changing, refuse);
    }
    OpenItsPage();
    ChooseOption(u"Adapter Mode", u"Fast");
    TypeIntoRow(u"Adapter Level", u"77");
    TypeIntoRow(u"Adapter Label", u"second");
    EXPECT_EQ(TextRightOf(u"Adapter Mode"), u"Slow");
    EXPECT_EQ(TextRightOf(u"Adapter Level"), u"50");
    EXPECT_EQ(TextRightOf(u"Adapter Label"), u"first");
}

TEST_F(OtherDriver, ANumberOutsideItsRangeIsRefusedOnceAndTheOldValueStays) {
    OpenItsPage();
    TypeIntoRow(u"Adapter Level", u"300");
    EXPECT_TRUE(ShowsText(u"Invalid Input Range"));
    // Enter closes the message. It must not come up again as the edit box loses its value, and the
    // focus must return to the same row.
    firmware.Press(fake::kEnter);
    WaitForRest();
    EXPECT_FALSE(ShowsText(u"Invalid Input Range"));
    EXPECT_EQ(TextRightOf(u"Adapter Level"), u"50");
    EXPECT_EQ(FocusedRow(), u"Adapter Level");

    // A value within the range shows that the earlier refusal left the row editable.
    TypeIntoRow(u"Adapter Level", u"120");
    EXPECT_FALSE(ShowsText(u"Invalid Input Range"));
    EXPECT_EQ(TextRightOf(u"Adapter Level"), u"120");
}

TEST_F(OtherDriver, ItsCallbackMayApplyTheFormAndLeaveIt) {
    sample.On(SampleQuestion::Apply, BrowserAction::Changed, [](const board::CallbackRequest& request) {
        // The callback asks for both through its request: the submit writes the level 77 to the
        // variable, and the exit leads back to the page with the driver's own row.
        request.next = efi::BrowserActionRequest::FormSubmitExit;
        return Status::Success;
    });
    OpenItsPage();
    TypeIntoRow(u"Adapter Level", u"77");
    EnterRow(u"Apply Adapter Settings");
    EXPECT_EQ(firmware.variables.Get<SampleAdapter>().level, 77);
    EXPECT_EQ(FocusedRow(), u"Sample Adapter");
}

// The platform's text console draws on the display that the setup shows, so a driver's own message box lands on the
// setup's frame. Once the driver is done, the frame is the setup's alone again.
TEST_F(OtherDriver, WhatItsCallbackDrawsOnTheConsoleIsGoneWhenItReturns) {
    // The area painted over and later compared, 640 by 96 pixels.
    constexpr size_t kLeft = 192, kTop = 320, kWidth = 640, kHeight = 96;
    const auto drawMessage = [this](const board::CallbackRequest&) {
        efi::SimpleTextOutputProtocol* console = System().conOut;
        console->SetCursorPosition(console, 24, 14);
        console->OutputString(console, u"ERROR: Unsupported URI!");
        // What the platform's console puts into the frame buffer for those cells.
        efi::BltPixel box{.blue = 0xA0, .green = 0x10, .red = 0x20, .reserved = 0};
        efi::GraphicsOutputProtocol* output = &firmware.graphics.protocol;
        // Paints through the graphics protocol directly, so setup's own bitmap knows nothing of it
        // and the two differ until setup draws there again.
        output->Blt(output, &box, efi::BltOperation::VideoFill, 0, 0, kLeft, kTop, kWidth, kHeight, 0);
        // The refusal also brings back the old label, which is checked below.
        return Status::InvalidParameter;
    };
    sample.On(SampleQuestion::Label, BrowserAction::Changing, drawMessage);
    OpenItsPage();
    TypeIntoRow(u"Adapter Label", u"ftp://x");
    // Shows that the callback really ran; without it the comparison would pass on a display that
    // nothing had touched.
    ASSERT_TRUE(firmware.console.Shows(u"ERROR: Unsupported URI!"));
    EXPECT_EQ(TextRightOf(u"Adapter Label"), u"first");

    const kit2d::Bitmap& frame = GetScreen().GetBitmap();
    size_t foreign = 0;
    for (size_t y = kTop; y < kTop + kHeight; ++y) {
        for (size_t x = kLeft; x < kLeft + kWidth; ++x) {
            const int column = static_cast<int>(x), row = static_cast<int>(y);
            // Adds one for each pixel where the display differs from setup's bitmap. The top byte
            // is masked off, as it holds no colour.
            foreign += firmware.graphics.Pixel(x, y) != (frame.At(column, row) & 0xFFFFFF);
        }
    }
    EXPECT_EQ(foreign, 0u);
}

// A driver may hook the console from its callback, and take its hook out long after by putting back what it found.
TEST_F(OtherDriver, ItsCallbackMayHookTheConsoleAndPutItBackAfterSetup) {
    using OutputString = decltype(efi::SimpleTextOutputProtocol::OutputString);
    // Static, because the hook must be a plain function pointer and so cannot capture anything.
    static OutputString kept = nullptr;
    static std::u16string hooked;
    static constexpr OutputString hook = [](efi::SimpleTextOutputProtocol* self, const char16_t* text) {
        hooked += text;
        return kept(self, text);
    };
    sample.On(SampleQuestion::Label, BrowserAction::Changing, [](const board::CallbackRequest&) {
        efi::SimpleTextOutputProtocol* console = System().conOut;
        // Hooks only once. On the second change the hook may already be in place; keeping it as
        // the original would make it call itself without end.
        if (!kept) kept = std::exchange(console->OutputString, hook);
        console->OutputString(console, u"<label>");
        return Status::Success;
    });
    OpenItsPage();
    TypeIntoRow(u"Adapter Label", u"second");
    TypeIntoRow(u"Adapter Label", u"third");
    EXPECT_EQ(TextRightOf(u"Adapter Label"), u"third");
    CloseSetup();

    efi::SimpleTextOutputProtocol* console = System().conOut;
    // Closing setup must leave the hook alone, since the driver still owns it.
    EXPECT_EQ(console->OutputString, hook);
    console->OutputString = kept;
    console->OutputString(console, u"as before");
    // Two changes print the label twice through the hook. The last text goes straight to the
    // restored function, so it is in the transcript but not in the hooked text.
    EXPECT_TRUE(firmware.console.transcript.ends_with(u"<label><label>as before"));
    EXPECT_EQ(hooked, u"<label><label>");
}

// The monitor tab's read-outs come through the board's callbacks, which draw nothing themselves: at rest, only what
// they change is drawn again, never the whole frame.
TEST_F(AdvancedMode, AtRestOnTheMonitorTabOnlyTheReadoutsAreDrawnAgain) {
    EnterSetup();
    OpenTab(u"Monitor");
    // Lets the opening of the tab finish before the record is cleared, so its full drawing is not
    // counted.
    firmware.RunFor(3'000);
    firmware.graphics.blts.clear();
    firmware.RunFor(12'000);
    size_t pixels = 0;
    // Sums the area of every Blt, so a spot drawn twice counts twice. The whole measured span may
    // add up to half a screen at most.
    for (const fake::BltRecord& blt : firmware.graphics.blts) pixels += blt.width * blt.height;
    const size_t screen = size_t{firmware.graphics.Width()} * firmware.graphics.Height();
    EXPECT_LE(pixels, screen / 2) << firmware.graphics.blts.size() << " Blts";
    EXPECT_GT(pixels, 0u);  // the read-outs go on changing
}

TEST_F(OtherDriver, ARefreshEventShowsTheNewValue) {
    OpenItsPage();
    // Written straight to the variable store, past setup. The event is what makes setup read it
    // again.
    firmware.variables.Put(SampleLink{.speed = 1000, .errors = 7});
    SignalEventGroup(kSampleRefreshGroup);
    firmware.RunFor(1100);
    EXPECT_EQ(TextRightOf(u"Link Errors"), u"7");
}

TEST_F(OtherDriver, ComesAndGoesWhileSetupIsOpen) {
    EnterSetup();
    OpenTab(u"Advanced");
    // Installed with setup already open on this tab. The row must appear without leaving the page,
    // and once only.
    ASSERT_EQ(sample.Install(), Status::Success);
    WaitForRest();
    EXPECT_THAT(RowPrompts(), Contains(u"Sample Adapter").Times(1));

    EnterRow(u"Sample Adapter");
    EnterRow(u"Adapter Mode");  // its list stays open
    firmware.hii.Remove(sample.Forms());
    firmware.RunFor(1100);
    // The page and its open list belonged to forms that are gone, so setup has to fall back to the
    // parent page.
    EXPECT_EQ(ShownForm(), form::kAdvanced);
    EXPECT_THAT(RowPrompts(), Not(Contains(u"Sample Adapter")));
    // Opening another sub-page shows that setup still takes keys and that no closed list holds on
    // to the focus.
    EnterRow(u"USB Configuration");
    EXPECT_TRUE(ShowsText(u"XHCI Hand-off"));
}

TEST_F(OtherDriver, SendFormShowsOnlyItsFormsAndSurvivesTheirRemoval) {
    StartDriver();
    ASSERT_EQ(sample.Install(), Status::Success);
    // SendForm returns only when the browser closes, so the expectation inside runs at the end of
    // the test, after CloseSetup.
    firmware.Start([&] { EXPECT_EQ(sample.SendForm(), Status::Success); });
    // The board's tabs must be absent, as only the driver's own forms were sent.
    EXPECT_FALSE(FindText(u"Tuning"));
    EnterRow(u"Mapped Page");
    firmware.Press(fake::kEsc);
    EXPECT_EQ(FocusedRow(), u"Mapped Page");

    firmware.hii.Remove(sample.Forms());
    firmware.RunFor(1100);
    // Keys pressed after the removal must not reach rows that no longer exist.
    firmware.Press(fake::kDown, fake::kRight);
    EXPECT_FALSE(FindText(u"Sample Adapter"));
    CloseSetup();
    // The program must have come back from SendForm by itself, not by a reset.
    EXPECT_EQ(firmware.GetState(), fake::State::Returned);
}

TEST_F(AdvancedMode, AClickOnARowsPromptFocusesTheRow) {
    EnterSetup();
    OpenTab(u"Advanced");
    ClickText(u"Power Management");
    // A click on the value would flip this switch; a click on the prompt may only move the focus,
    // so the value is compared before and after.
    const uint64_t before = StoredValue(u"Deep Standby (ErP)");
    ClickText(u"Deep Standby (ErP)");
    EXPECT_EQ(FocusedRow(), u"Deep Standby (ErP)");
    EXPECT_EQ(StoredValue(u"Deep Standby (ErP)"), before);
}

// Both rows are near the foot of the Main tab, and their editors grow downwards as they open.
TEST_F(AdvancedMode, TheDateAndTimeEditorsOpenWhollyInViewAndCloseBackToThePage) {
    EnterSetup();
    // Each editor is closed in two ways, once giving up and once accepting, by key for the date
    // and by mouse for the time.
    const struct {
        const char16_t* prompt;
        std::function<void()> close;
    } cases[] = {
        {u"System Date", [&] { firmware.Press(fake::kEsc); }},
        {u"System Time", [&] { ClickText(u"Cancel"); }},
        {u"System Date", [&] { firmware.Press(fake::kUp, fake::kEnter); }},
        {u"System Time", [&] { ClickText(u"Set"); }},
    };
    for (const auto& [prompt, close] : cases) {
        // The positions before opening are kept, because the page may scroll to make room for the
        // editor.
        const auto title = FindText(u"Firmware Information");
        const auto row = FindText(prompt);
        ASSERT_TRUE(title && row);
        EnterRow(prompt);
        for (const auto* button : {u"Set", u"Cancel"}) {
            const auto found = FindText(button);
            // Being found is not enough: a button cut off at the foot of the page is found too,
            // but is not whole.
            EXPECT_TRUE(found && found->whole) << ToUtf8(prompt) << " " << ToUtf8(button) << "\n" << DescribeScreen();
        }
        close();
        WaitForRest();
        EXPECT_FALSE(FindText(u"Cancel")) << ToUtf8(prompt);
        // Equal rectangles for the title and the row show that the page scrolled back exactly to
        // where it was, whichever way the editor was closed.
        EXPECT_EQ(FindText(u"Firmware Information")->rect, title->rect) << ToUtf8(prompt);
        EXPECT_EQ(FindText(prompt)->rect, row->rect) << ToUtf8(prompt);
        EXPECT_EQ(FocusedRow(), prompt);
    }
    EXPECT_EQ(TextRightOf(u"System Date"), u"03/15/2024");
}

}  // namespace
}  // namespace ovani::test
