// Boot entries, which are what menus show: the boot options in the order being edited, disabled ones last, with each
// legacy option replaced by the devices of its group. A position means the same entry to every function here and to
// BootEntryByPosition.
#pragma once

#include "engine/boot_order/load_options.h"

namespace ovani {

struct ControlRecord;

struct BootEntry {
    const LoadOptionEntry* option;
    std::optional<size_t> legacyDevice;  // an index into the option's devices

    const std::u16string& Name() const;
};

/// Valid until the options change.
std::vector<BootEntry> BootEntries();
std::optional<BootEntry> BootEntryAt(size_t position);
uint16_t CountBootEntries();

/// Nothing for a position beyond the list, and for an option that is filtered out as hidden.
std::optional<std::u16string> GetBootEntryName(size_t position);
/// The same for an entry of BootEntries(), so that a list of every entry takes one pass over them.
std::optional<std::u16string> GetBootEntryName(const BootEntry& entry);

/// Whether to go by what was saved, or by what the user has edited since.
enum class OrderState : uint8_t { Saved, Edited };

bool IsBootEntryDisabled(size_t position, OrderState state = OrderState::Saved);
bool IsBootEntryDisabled(const BootEntry& entry, OrderState state = OrderState::Saved);
bool IsBootOptionDisabled(const LoadOptionEntry& option, OrderState state);
bool IsLegacyDeviceDisabled(const LoadOptionEntry& option, size_t device, OrderState state);

/// The description; for a legacy option, the name of the device that it would boot.
std::u16string GetBootOptionName(const LoadOptionEntry& option);
std::u16string GetLegacyOptionName(const LoadOptionEntry& option);

/// The n-th legacy option that lists show, or null.
const LoadOptionEntry* FindLegacyOption(size_t n);
/// Makes that option, if there is one, the `CurrentLegacyGroup`.
void SelectLegacyGroup(size_t n);

/// The value to write to a row of the legacy order so that its device moves by one place; its own where it cannot.
uint16_t GetAdjacentLegacyDevice(const ControlRecord& row, bool up);

}  // namespace ovani
