#include "post/boxes/setup_ui.h"

#include "engine/boot_order/load_options.h"
#include "engine/hii/languages.h"
#include "engine/hii/protocols.h"
#include "engine/post_state.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "post/boxes/boxes.h"
#include "post/screen/boot_graphics_table.h"
#include "post/screen/logo.h"
#include "post/screen/post_display.h"
#include "post/screen/post_screen.h"

namespace ovani {
namespace {

constexpr uint8_t kShareIn = 1;

SetupUiProtocol* setupUi = nullptr;

// What the outside UI reads of the POST. The records are its own; the state, the lists and the table are as they were
// at the last bind, which runs before every forwarded call.
struct SharedLanguages {
    const LanguageRecord* list;
    uint64_t count;
};
SharedLanguages sharedLanguages{};
PostState sharedPostState{};
efi::HiiHandle sharedStrings = nullptr;
efi::GraphicsOutputProtocol* sharedGraphics = nullptr;
const BootGraphicsTable* sharedTable = nullptr;

Status Share(SetupUiProtocol::Shared selector, const void* value) {
    return setupUi->Share(selector, kShareIn, value, nullptr);
}

bool HasConsole() { return System().conOut != nullptr; }

}  // namespace

Status BindSetupUiProtocol() {
    if (!setupUi) setupUi = LocateProtocol<SetupUiProtocol>();
    if (!setupUi) return Status::NotFound;

    using Shared = SetupUiProtocol::Shared;
    sharedStrings = EngineHiiHandle();
    sharedLanguages = {Languages().data(), Languages().size()};
    sharedGraphics = PostGraphics();
    sharedPostState = CurrentPostState();
    sharedTable = InstalledBootGraphicsTable();
    Share(Shared::EngineStrings, &sharedStrings);
    Share(Shared::Languages, &sharedLanguages);
    Share(Shared::Graphics, &sharedGraphics);
    Share(Shared::PostState, &sharedPostState);
    Share(Shared::LogoScreen, &LogoScreen());
    Share(Shared::PostDisplay, &PostDisplay());
    Share(Shared::BootOrderDisabledMarker, &BootOptions().disabledMarker);
    Share(Shared::DriverOrderDisabledMarker, &DriverOptions().disabledMarker);
    Share(Shared::BootGraphicsTable, &sharedTable);
    const Status shared = Share(Shared::BootGraphicsTableKey, BootGraphicsTableKey());
    setupUi->Initialise(ImageHandle(), &System());
    return shared;
}

SetupUiProtocol* BoundSetupUi() { return setupUi; }

Status ForwardPostMessageBox(const char16_t* title, const char16_t* message, BoxType type, uint8_t* button) {
    if (!HasConsole()) return Status::NotReady;
    if (Succeeded(BindSetupUiProtocol())) return setupUi->MessageBox(title, message, type, button);
    return PostMessageBoxText(title, message, type, button);
}

Status ForwardPostProgressInit(uint64_t x, uint64_t y, uint64_t width, uint64_t height, uint64_t steps) {
    if (Succeeded(BindSetupUiProtocol())) return setupUi->ProgressInit(x, y, width, height, steps);
    return PostProgressInit(x, y, width, height, steps);
}

Status ForwardPostProgressStep() {
    if (Succeeded(BindSetupUiProtocol())) return setupUi->ProgressStep();
    return PostProgressStep();
}

Status ForwardPostInfoBox(const char16_t* title, const char16_t* message, uint64_t timeoutSeconds, efi::Event* timer) {
    if (!HasConsole()) return Status::NotReady;
    if (Succeeded(BindSetupUiProtocol())) return setupUi->InfoBox(title, message, timeoutSeconds, timer);
    return PostInfoBoxText(title, message, timeoutSeconds, timer);
}

Status ForwardPostMenu(efi::HiiHandle strings, StringId title, StringId legend, PopupMenuItem* items,
                       uint16_t itemCount, uint16_t* selected) {
    // Another driver's menu waits for the POST flow, which owns the keyboard from then on.
    if (!HasConsole() || CurrentPostState() < PostState::FlowRunning) return Status::NotReady;
    if (Succeeded(BindSetupUiProtocol())) return setupUi->Menu(strings, title, legend, items, itemCount, selected);
    return PostMenuText(strings, title, legend, items, itemCount, selected);
}

Status ForwardPostMessageBoxEx(const char16_t* title, const char16_t* message, const char16_t* legend, uint32_t flags,
                               BoxType type, const StringId* labels, uint16_t labelCount, const AcceptedKey* keys,
                               uint16_t keyCount, uint8_t* button, AcceptedKey* pressed) {
    if (!HasConsole()) return Status::NotReady;
    if (Succeeded(BindSetupUiProtocol())) {
        return setupUi->MessageBoxEx(title, message, legend, flags, type, labels, labelCount, keys, keyCount, button,
                                     pressed);
    }
    return PostMessageBoxKeys(title, message, legend, flags, type, labels, labelCount, keys, keyCount, button, pressed);
}

Status ForwardPostProgressBox(ProgressAction action, const char16_t* title, const char16_t* message,
                              const char16_t* legend, uint64_t percent, void** box, AcceptedKey* pressed) {
    if (!HasConsole()) return Status::NotReady;
    if (Succeeded(BindSetupUiProtocol())) {
        return setupUi->ProgressBox(action, title, message, legend, percent, box, pressed);
    }
    return PostProgressBoxText(action, title, message, legend, percent, box, pressed);
}

Status ForwardPostEditBox(efi::HiiHandle strings, StringId title, PostEditField* fields, uint16_t fieldCount,
                          PostEditFilter filter) {
    if (!HasConsole()) return Status::NotReady;
    if (Succeeded(BindSetupUiProtocol())) return setupUi->EditBox(strings, title, fields, fieldCount, filter);
    return PostEditBoxText(strings, title, fields, fieldCount, filter);
}

}  // namespace ovani
