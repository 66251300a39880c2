// One key as the key-code input protocol delivers it.
#pragma once

#include "platform/uefi/simple_text_input.h"

namespace ovani {

/// Positions on the UEFI keyboard layout, as far as anything here asks for them.
enum class PhysicalKey : uint32_t { Unknown = 0, CapsLock = 31, NumLock = 85, ScrollLock = 103 };

struct KeyRecord {
    uint16_t scanCode = 0;
    char16_t unicodeChar = 0;
    uint32_t shiftState = 0;
    uint8_t toggleState = 0;
    PhysicalKey physicalKey = PhysicalKey::Unknown;
    uint8_t reserved[4] = {};

    static constexpr KeyRecord From(const efi::KeyData& data) {
        return {data.key.scanCode, data.key.unicodeChar, data.shiftState, data.toggleState};
    }

    /// A record that only tells the state of the shift and lock keys stands for no key.
    constexpr bool IsEmpty() const {
        return (toggleState & efi::kKeyStateExposed) != 0 && scanCode == 0 && unicodeChar == 0;
    }
};
static_assert(sizeof(KeyRecord) == 20 && offsetof(KeyRecord, physicalKey) == 12);

}  // namespace ovani
