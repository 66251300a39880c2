// Stands in for the driver's entry point: edits and saves the board's forms and the sample driver's through the real
// Config Routing, and writes a line in every script on the text console.
#include "driver/driver.h"
#include "engine/forms/loader.h"
#include "engine/hii/glyphs.h"
#include "engine/hii/strings.h"
#include "engine/questions/callbacks.h"
#include "engine/variables/defaults.h"
#include "engine/variables/save.h"
#include "platform/base/debug.h"
#include "platform/base/services.h"
#include "platform/libc/image.h"
#include "platform/uefi/simple_text_output.h"
#include "tests/sample_driver/sample_driver.h"

namespace ovani {
namespace {

test::SampleDriver sample;

template <typename T>
void Change(std::u16string_view prompt, const T& value) {
    for (const PageRecord& page : Tables().pages) {
        for (const ControlRecord& control : page.controls) {
            if (control.handle && GetString(control.handle, control.prompt) == prompt)
                return DebugPrint("%s: %r\n", prompt, ChangeControlValue(control, BytesOf(value)));
        }
    }
}

}  // namespace

Status ImageMain() {
    RETURN_IF_FAILED(sample.Install());
    RETURN_IF_FAILED(StartDriver(ImageHandle()));
    RETURN_IF_FAILED(ParseAllFormsets());
    RETURN_IF_FAILED(BuildDefaults());
    RETURN_IF_FAILED(VariableCacheReload(&StandardDefaults()));
    Change(u"Fast Boot", uint8_t{1});
    Change(u"GLIMRA Lighting", uint8_t{0});
    Change(u"CAS Latency (tCL)", u" 16 ");
    Change(u"Adapter Mode", uint8_t{2});
    Change(u"Indicator Color", uint8_t{5});
    const Status saved = SaveAllVariables();
    DebugPrint("saved: %r, color %s\n", saved, sample.namedValues[u"Color"]);

    DebugPrint("cells: %u %u %u\n", MeasureStringWidth(u"Français"), MeasureStringWidth(u"Русский"),
               MeasureStringWidth(u"日本語"));
    System().conOut->ClearScreen(System().conOut);
    System().conOut->OutputString(System().conOut,
                                  u"English Français Łódź Русский ┌─╖←↑\r\n\uFFF1日本語한국어简体中文\uFFF0\r\n");
    DebugPrint("probe done\n");
    return Status::Success;
}

}  // namespace ovani
