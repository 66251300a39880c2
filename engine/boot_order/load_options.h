// The boot and driver options as the boot manager found them. The boot manager fills these lists; the engine edits
// their order and writes them back at a save.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/load_option.h"

namespace ovani {

struct LegacyDeviceEntry {
    uint16_t bbsIndex;
    std::u16string name;
};

struct LoadOptionEntry : LoadOption {
    uint16_t number = 0;

    // Legacy options only: where their group lies in `LegacyDevOrder`, and its devices.
    size_t legacyGroupOffset = 0;
    std::vector<LegacyDeviceEntry> legacyDevices;

    bool IsActive() const { return (attributes & kLoadOptionActive) != 0; }
    bool IsHidden() const { return (attributes & kLoadOptionHidden) != 0; }
    bool IsLegacy() const;
    /// The BBS device type of a legacy option, else 0.
    uint16_t LegacyDeviceType() const;
};

struct LoadOptionList {
    std::u16string_view prefix;     // "Boot" or "Driver"
    std::u16string_view orderName;  // "BootOrder" or "DriverOrder"
    uint32_t orderVariable;         // the engine variable in which the order is edited

    std::vector<LoadOptionEntry> options{};
    /// A number that no option has. It stands for a disabled entry in the edit copy of an order.
    uint16_t disabledMarker = 0xFFFF;
    /// Deleted in setup: a save deletes their variables, a discard brings them back.
    std::vector<LoadOptionEntry> deleted{};

    LoadOptionEntry* Find(uint16_t number);
    /// "Boot0003".
    std::u16string VariableName(uint16_t number) const;
    /// The order as it is in NVRAM; empty when absent.
    std::vector<uint16_t> StoredOrder() const;
};

LoadOptionList& BootOptions();
LoadOptionList& DriverOptions();
/// The options that the engine variable of an order names.
LoadOptionList& OptionsOfOrder(uint32_t variable);

inline LoadOptionEntry* FindBootOption(uint16_t number) { return BootOptions().Find(number); }
inline LoadOptionEntry* FindDriverOption(uint16_t number) { return DriverOptions().Find(number); }

/// Whether hidden options are left out of every list and keep their places in an order.
bool& FilterHiddenOptions();

/// The boot option whose legacy devices are being ordered, or null. It is remembered by number.
LoadOptionEntry* CurrentLegacyGroup();
void SetCurrentLegacyGroup(const LoadOptionEntry* option);

}  // namespace ovani
