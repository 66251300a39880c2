// The user-profile page: the whole set of settings loaded from or saved to a ".CMO" file on a USB drive, and a
// readable list of the current settings saved beside it. Another driver opens the page through the setup utility
// protocol and hands over the service that alone knows what a profile holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "include/protocols/setup_utility.h"
#include "platform/base/bytes.h"
#include "platform/uefi/runtime_services.h"

namespace ovani {

/// The member of the setup utility protocol: runs the page until the user leaves it; LoadError without a USB drive.
Status LaunchUserProfile(ProfileService service);

/// The name that the user typed is a plain file name: nothing that would lead out of the folder or onto another volume.
bool IsPlainProfileName(std::u16string_view name);

/// The settings list as a UTF-16 file: the byte-order mark, the time stamp, then a line per setting. None without any
/// setting to list.
std::optional<Bytes> BuildSettingsText(const efi::Time& time);

}  // namespace ovani
