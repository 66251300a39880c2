// Which firmware this is. The model, version and date are build settings, but they stand in a file of their own in the
// ROM, so that a release can be stamped without being compiled again.
#pragma once

#include <string>

#include "platform/base/firmware_file.h"
#include "platform/base/strings.h"

namespace ovani {

/// The raw section of the file. The texts are ASCII, filled up with zeros.
struct FirmwareIdentity {
    static constexpr Guid kFile = MakeGuid("6B0E2C41-93D5-4A7F-B8C6-1F54A0D37E92");

    char model[40];  // "Brask M100-ORBIT"
    char major[4];   // "12"
    char minor[4];   // "00"
    char date[16];   // "01/15/2026"

    std::string Model() const { return std::string(FieldText(model)); }
    /// "1200", which may also be read as a decimal number.
    std::string Version() const { return std::string(FieldText(major)).append(FieldText(minor)); }
    std::string Date() const { return std::string(FieldText(date)); }
};
static_assert(sizeof(FirmwareIdentity) == 64);

/// Its texts are empty when the ROM has no such file.
inline FirmwareIdentity RunningFirmware() {
    const auto section = ReadFirmwareSection(FirmwareIdentity::kFile, efi::SectionType::Raw);
    return ReadAt<FirmwareIdentity>(section.value_or(Bytes())).value_or(FirmwareIdentity{});
}

}  // namespace ovani
