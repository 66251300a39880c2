// The engine's text-mode setup on the reference board's forms, driven by keys and read as text.
#include <gmock/gmock.h>

#include "engine/forms/ifr_accessors.h"
#include "engine/forms/tables.h"
#include "engine/hii/strings.h"
#include "engine/text_setup/application.h"
#include "engine/variables/cache.h"
#include "platform/base/strings.h"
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
    /// The controls frame of the 100-column layout, and the column of the scroll bar.
    std::string ControlsArea() { return ConsoleArea(firmware.console, 1, 3, 65, 26); }
    std::string Row(size_t row) { return ConsoleArea(firmware.console, 0, row, 100, 1); }
    void Dump() { std::cout << firmware.console.Text(); }

    Status result = Status::NotStarted;
};

TEST_F(TextSetup, Walk) {
    Open();
    OpenTab(u"Main");
    FocusOn(u"System Date");
    firmware.Press(u'+');
    FocusOn(u"System Time");
    firmware.Press(u'0', u'7', fake::kTab);
    Dump();
    FocusOn(u"Security");
    firmware.Press(fake::kEnter);
    FocusOn(u"Administrator Password");
    firmware.Press(fake::kEnter);
    Dump();
    firmware.Type(u"abc");
    firmware.Press(fake::kEnter);
    Dump();
    firmware.Type(u"abc");
    firmware.Press(fake::kEnter);
    Dump();
    firmware.Press(fake::kEsc);

    OpenTab(u"Tuning");
    FocusOn(u"Overclock Tuner");
    firmware.Press(u'+');
    FocusOn(u"Base Clock (MHz)");
    firmware.Press(u'1', u'0', u'5', fake::kEnter);
    Dump();
    FocusOn(u"DRAM Timing Control");
    firmware.Press(fake::kEnter);
    FocusOn(u"CAS Latency (tCL)");
    firmware.Press(fake::kEnter);
    Dump();
    firmware.Press(fake::kBackspace, fake::kBackspace, fake::kBackspace, fake::kBackspace, u'1', u'6', fake::kEnter);
    Dump();
    firmware.Press(fake::kEsc);
    FocusOn(u"Power Limits");
    firmware.Press(fake::kEnter);
    FocusOn(u"Sustained Power Limit (W)");
    firmware.Press(u'7', u'0', fake::kEnter);
    Dump();
    FocusOn(u"Restore These Limits");
    firmware.Press(fake::kEnter);
    Dump();
    firmware.Press(fake::kEsc);

    OpenTab(u"Advanced");
    FocusOn(u"PCI Express");
    firmware.Press(fake::kEnter);
    FocusOn(u"Display Priority");
    Dump();
    firmware.Press(fake::kEnter);
    Dump();
    firmware.Press(fake::kDown, u'+');
    Dump();
    firmware.Press(fake::kEnter);
    Dump();
    firmware.Press(fake::F(10));
    Dump();
    firmware.Press(fake::kEnter);
    Dump();
    std::cout << int(firmware.GetState()) << "\n";
}

}  // namespace
}  // namespace ovani::test
