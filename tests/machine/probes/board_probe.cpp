// Logs what a driver sees of the board: display modes, overlaid variables, and then every key and pointer button.
#include "include/protocols/board_mouse.h"
#include "include/protocols/key_code_input.h"
#include "platform/base/debug.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"
#include "platform/base/variables.h"
#include "platform/libc/image.h"
#include "platform/uefi/graphics_output.h"

namespace ovani {
namespace {

/// Lists the heights of the modes of that width in their order, then sets the first of them.
void SetFirstModeOfWidth(uint32_t width) {
    auto* display = LocateProtocol<efi::GraphicsOutputProtocol>();
    std::optional<uint32_t> first;
    std::string heights;
    for (uint32_t mode = 0; mode < display->mode->maxMode; ++mode) {
        size_t size = 0;
        PoolPtr<efi::GraphicsModeInformation> info;
        if (Failed(display->QueryMode(display, mode, &size, info.Out())) || info->horizontalResolution != width)
            continue;
        if (!first) first = mode;
        heights += Format(" %u", info->verticalResolution);
    }
    DebugPrint("modes %u wide:%a\n", width, heights);
    if (!first) return;
    display->SetMode(display, *first);
    DebugPrint("mode: %dx%d\n", width, display->mode->info->verticalResolution);
}

void Rewrite(std::u16string_view name, uint32_t attributes, ByteSpan value) {
    const Bytes before = ReadVariable(name, efi::kGlobalVariableGuid).value_or(Bytes());
    const Status status = WriteVariable(name, efi::kGlobalVariableGuid, attributes, value);
    DebugPrint("%s: was '%a', %r\n", name, AsciiFromBytes(before), status);
}

[[noreturn]] void LogInput() {
    auto* keyboard = ProtocolOn<KeyCodeInputProtocol>(System().consoleInHandle);
    auto* mouse = LocateProtocol<BoardMouseProtocol>();
    mouse->SetRange(mouse, 0, 0, 1024, 768);
    mouse->SetReportMode(mouse, BoardMouseProtocol::kReportModeSetup);
    DebugPrint("listening\n");

    for (MouseButton last = MouseButton::None;; mouse->Idle(mouse)) {
        if (KeyRecord key; Succeeded(keyboard->ReadKey(keyboard, &key)) && !key.IsEmpty()) {
            DebugPrint("key: %d %d\n", key.scanCode, key.unicodeChar);
        }
        MouseButton button;
        int32_t x, y;
        mouse->Poll(mouse);
        mouse->GetButton(mouse, &button);
        mouse->GetPosition(mouse, &x, &y);
        if (std::exchange(last, button) != button) DebugPrint("button: %d at %d,%d\n", button, x, y);
    }
}

}  // namespace

Status ImageMain() {
    SetFirstModeOfWidth(1024);
    Rewrite(u"PlatformLang", efi::kVariableNvBsRt, BytesOf("ru-RU"));
    Rewrite(u"NoStandardName", efi::kVariableNvBs, BytesOf("kept"));
    Rewrite(u"OsIndicationsSupported", efi::kVariableBsRt, BytesOf(uint64_t{1}));
    Rewrite(u"Boot0077", efi::kVariableNvBsRt, BytesOf("malformed"));
    LogInput();
}

}  // namespace ovani
