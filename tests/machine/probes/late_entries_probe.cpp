// A driver that takes entry points out of the tables while the setup that it opened runs, and uses them after the
// setup has ended: a progress box, the display's Blt, and the console's OutputString, which it hooks meanwhile and
// puts back when it is done.
#include <utility>

#include "include/protocols/post_services.h"
#include "platform/base/debug.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/libc/image.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/simple_text_input.h"
#include "platform/uefi/simple_text_output.h"
#include "tests/sample_driver/sample_driver.h"

namespace ovani {
namespace {

test::SampleDriver sample;

decltype(PostServicesProtocol::PostProgressBox) progressBox = nullptr;
decltype(efi::GraphicsOutputProtocol::Blt) blt = nullptr;
decltype(efi::SimpleTextOutputProtocol::OutputString) outputString = nullptr;
int hookedCalls = 0;

Status HookedOutputString(efi::SimpleTextOutputProtocol* self, const char16_t* text) {
    ++hookedCalls;
    return outputString(self, text);
}

void WaitForKey() {
    efi::SimpleTextInputProtocol* input = System().conIn;
    size_t index = 0;
    Boot().WaitForEvent(1, &input->waitForKey, &index);
    efi::InputKey key{};
    input->ReadKeyStroke(input, &key);
}

}  // namespace

Status ImageMain() {
    sample.On(test::SampleQuestion::Apply, efi::BrowserAction::Changed, [](const board::CallbackRequest&) {
        progressBox = LocateProtocol<PostServicesProtocol>()->PostProgressBox;
        blt = LocateProtocol<efi::GraphicsOutputProtocol>()->Blt;
        efi::SimpleTextOutputProtocol* console = System().conOut;
        if (!outputString) outputString = std::exchange(console->OutputString, HookedOutputString);
        DebugPrint("probe: kept\n");
        return Status::Success;
    });
    RETURN_IF_FAILED(sample.Install());
    DebugPrint("probe: setup %r\n", sample.SendForm());

    efi::GraphicsOutputProtocol* display = LocateProtocol<efi::GraphicsOutputProtocol>();
    efi::BltPixel red{.blue = 0, .green = 0, .red = 0xFF, .reserved = 0};
    DebugPrint("probe: fill %r\n", blt(display, &red, efi::BltOperation::VideoFill, 0, 0, 0, 0, 64, 64, 0));
    void* box = nullptr;
    DebugPrint("probe: box %r\n",
               progressBox(ProgressAction::Open, u"Late", u"Opened after setup", nullptr, 0, &box, nullptr));
    WaitForKey();
    DebugPrint("probe: box closed %r\n",
               progressBox(ProgressAction::Close, nullptr, nullptr, nullptr, 0, &box, nullptr));

    efi::SimpleTextOutputProtocol* console = System().conOut;
    console->OutputString(console, u"Hooked ");
    const bool stillHooked = console->OutputString == HookedOutputString;
    console->OutputString = outputString;
    DebugPrint("probe: printed %r, hooked %d %d\n", console->OutputString(console, u"as before"), stillHooked,
               hookedCalls);
    return Status::Success;
}

}  // namespace ovani
