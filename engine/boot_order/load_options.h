// The boot and driver options as the boot manager found them. The boot manager fills these lists; the engine edits
// their order and writes them back at a save.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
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

    /// Where each number lies in `options`, so that a look-up costs the same for the first option as for the last.
    /// `Add` and `Remove` keep it; `Find` builds it again when `options` changed behind their back.
    std::unordered_map<uint16_t, size_t> positions{};

    LoadOptionEntry* Find(uint16_t number);
    /// Appends an option whose number the list does not hold yet.
    LoadOptionEntry& Add(LoadOptionEntry option);
    void Remove(const LoadOptionEntry& option);
    /// "Boot0003".
    std::u16string VariableName(uint16_t number) const;
    /// The order as it is in NVRAM; empty when absent.
    std::vector<uint16_t> StoredOrder() const;

private:
    void Reindex();
};

/// Option numbers seen, one bit for each: an order may name any of them, and its lists are checked entry by entry.
class OptionNumberSet {
public:
    /// False when it was there already.
    bool Insert(uint16_t number);
    bool Has(uint16_t number) const;

private:
    std::vector<bool> bits_ = std::vector<bool>(UINT16_MAX + 1);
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
