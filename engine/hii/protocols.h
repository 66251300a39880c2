// The platform's HII protocols, as the whole engine uses them.
#pragma once

#include "platform/uefi/types.h"

namespace efi {
struct HiiConfigAccessProtocol;
struct HiiConfigRoutingProtocol;
struct HiiDatabaseProtocol;
struct HiiFontProtocol;
struct HiiStringProtocol;
struct UnicodeCollationProtocol;
}  // namespace efi

namespace ovani {

struct HiiProtocols {
    efi::HiiFontProtocol* font = nullptr;
    efi::HiiDatabaseProtocol* database = nullptr;
    efi::HiiStringProtocol* string = nullptr;
    efi::HiiConfigRoutingProtocol* configRouting = nullptr;
};

/// Fails when one of the four is missing.
[[nodiscard]] Status LocateHiiProtocols();
/// Looks for those that were not found yet; a missing one is null.
const HiiProtocols& Hii();

/// The second version of the protocol, else the first, else null.
efi::UnicodeCollationProtocol* LocateUnicodeCollation();

/// The driver that registered a package list; null when it named none.
efi::Handle PackageListDriver(efi::HiiHandle handle);
/// That driver's Config Access, or null.
efi::HiiConfigAccessProtocol* ConfigAccessOf(efi::HiiHandle handle);

/// The engine's own package list, which holds its texts.
efi::HiiHandle EngineHiiHandle();
[[nodiscard]] Status RegisterEngineStrings(efi::Handle image);
void UnregisterEngineStrings();

}  // namespace ovani
