// The contents of a `Boot####` or `Driver####` variable.
#pragma once

#include "platform/base/device_path.h"

namespace ovani {

inline constexpr uint32_t kLoadOptionActive = 0x1;
inline constexpr uint32_t kLoadOptionHidden = 0x8;

/// What is started when an option names only a volume.
inline constexpr std::u16string_view kRemovableMediaBootFile = u"\\EFI\\BOOT\\BOOTX64.EFI";

struct LoadOption {
    uint32_t attributes = kLoadOptionActive;
    std::u16string description{};
    DevicePath devicePath{};
    Bytes furtherPaths{};  // the rest of the option's path list, unchecked
    Bytes optionalData{};

    /// Nothing when the variable is too short for its parts, or its first path is malformed.
    static std::optional<LoadOption> Parse(ByteSpan variable);
    Bytes ToVariable() const;
};

/// "Boot000A" for "Boot" and 10.
std::u16string OptionVariableName(std::u16string_view prefix, uint16_t number);

/// The reverse: `prefix` and exactly four hexadecimal digits, all in either case.
std::optional<uint16_t> ParseOptionNumber(std::u16string_view name, std::u16string_view prefix);

/// The option numbers in the bytes of an order variable.
std::vector<uint16_t> OrderFromBytes(ByteSpan bytes);

}  // namespace ovani
