// The boot menu: one boot entry chosen for this boot, every legacy option expanded into the devices of its group.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/types.h"

namespace ovani {

inline constexpr char16_t kBbsPopupCalledName[] = u"BbsPopupCalled";
inline constexpr Guid kBbsPopupCalledGuid = MakeGuid("B540A530-6978-4DA7-91CB-7207D764D262");
inline constexpr uint32_t kBbsPopupCalled = 0x55AA55AA;

struct BootPopupItem {
    std::u16string name;
    uint32_t position;
};

/// For the graphical boot menu: prepares the setup entry (once a boot), reloads the values and lists the entries.
Status BuildBootPopupList();
const std::vector<BootPopupItem>& BootPopupList();

/// Hook 0xFFFF001B: the menu through the POST services.
void ShowBootMenuPopup();
/// The default of hook 0xFFFF001B: a plain text menu.
void RunTextBootPopup();
/// Hook 0xFFFF001C.
void BootPopupHook();
/// Boots the chosen entry, then every other one that is not disabled.
void BootPopupSelection();

/// A name longer than 28 characters shows as its first 25 and "...".
std::u16string ShortenedEntryName(std::u16string_view name);

}  // namespace ovani
