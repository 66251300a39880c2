// The engine's text-mode setup on the reference board's forms, driven by keys and read as text.
#include <gmock/gmock.h>

#include "engine/forms/tables.h"
#include "engine/text_setup/application.h"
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
    std::string Screen() { return firmware.console.Text(); }

    Status result = Status::NotStarted;
};

TEST_F(TextSetup, Walk) {
    Open();
    for (const PageRecord& page : Tables().pages) {
        UiPage* ui = CurrentTextSetup()->Page(page.index);
        std::cout << page.index << " " << page.formId << " live " << page.IsLive() << " parent " << page.parent << " controls " << page.controls.size() << " ui " << (ui ? ui->FrameOfType(FrameType::Controls)->ControlCount() : 999) << "\n";
    }
    std::cout << "current " << CurrentTextSetup()->CurrentPage() << "\n";
    std::cout << Screen();
    firmware.Press(fake::kDown, fake::kDown);
    std::cout << Screen();
    firmware.Press(fake::kRight, fake::kRight);
    std::cout << "current " << CurrentTextSetup()->CurrentPage() << " state " << int(firmware.GetState()) << "\n";
    std::cout << Screen();
}

}  // namespace
}  // namespace ovani::test
