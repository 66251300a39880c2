#include "setupui/session/boot_menu_screen.h"

#include "engine/core/hooks.h"
#include "engine/hii/strings.h"
#include "platform/base/protocols.h"
#include "post/boot/entries.h"
#include "post/flow/flow_state.h"
#include "setupui/session/features.h"
#include "setupui/session/launch.h"
#include "setupui/session/session.h"
#include "strings/boot_popup.h"

namespace ovani {
namespace {

std::vector<PopupMenuItem> BootMenuItems() {
    std::vector<PopupMenuItem> items;
    for (const BootEntry& entry : BootEntries()) {
        const std::optional<std::u16string> name = GetBootEntryName(entry);
        const bool available = name && !IsBootEntryDisabled(entry);
        items.push_back(
            {.text = available ? AddStringToAllLanguages(kOwnPackage, *name) : PopupMenuItem::kUnavailable});
    }
    items.push_back({.text = str::kEnterSetup});
    return items;
}

void ShowBootOptionPopup() {
    PostFlow().chosenBootPosition = 0;
    PostServicesProtocol* services = LocateProtocol<PostServicesProtocol>();
    if (!services) return;
    std::vector<PopupMenuItem> items = BootMenuItems();
    uint16_t chosen = 0;
    ShowBlankPage();
    const Status status = services->PostMenu(nullptr, str::kSelectBootDevice, str::kBootPopupLegend, items.data(),
                                             static_cast<uint16_t>(items.size()), &chosen);

    // The text menu answers Esc with the one status, and the graphical one with the other.
    if (status == Status::Aborted || status == Status::Unsupported) HookCallAll(hook::kBeforeDefaultBoot);
    if (Failed(status)) return;
    if (chosen + 1u == items.size()) {
        PostFlow().enterSetupRequest = true;
    } else {
        PostFlow().chosenBootPosition = chosen;
    }
}

}  // namespace

void RunBootMenuScreen() {
    PostFlow().enterSetupRequest = false;
    Features().prepareBootMenu();
    ShowBootOptionPopup();
    RunWithScreenSaved([] {
        HookCallAll(hook::kBootMenuChoice);
        return Status::Success;
    });
    PostFlow().enterSetupRequest = true;
}

}  // namespace ovani
