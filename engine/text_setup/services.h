// What the text-mode setup asks of the boot manager and the drive security, which sit above the engine. The driver
// binds them; a member left empty means that the board has no such feature.
#pragma once

#include <string_view>

#include "engine/forms/records.h"
#include "platform/uefi/types.h"

namespace ovani {

struct TextSetupServices {
    /// The value to write to a row of the legacy order so that its device moves by one place.
    uint16_t (*adjacentLegacyDevice)(const ControlRecord& row, bool up) = nullptr;
    /// What a special control does when it is entered: boot an entry, a board action, and the like.
    bool (*runSpecialControlAction)(ControlRecord& control) = nullptr;
    /// Whether the drive that a drive-password question stands for has that password set.
    bool (*drivePasswordSet)(const ControlRecord& control) = nullptr;
    /// Success when the drive takes the text as its current password.
    Status (*checkDrivePassword)(const ControlRecord& control, std::u16string_view password) = nullptr;
    /// Sets or, with an empty text, clears the password of the drive that the control stands for.
    Status (*setDrivePassword)(const ControlRecord& control, std::u16string_view password) = nullptr;
    /// Reads the drive's security state again after a change.
    void (*refreshDriveSecurityPage)() = nullptr;
};

TextSetupServices& TextSetup();

}  // namespace ovani
