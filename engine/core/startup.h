// The engine's way in and way out.
#pragma once

#include <cstddef>

#include "platform/uefi/types.h"

namespace ovani {

struct BootLogoInvalidateProtocol;
struct PostServicesProtocol;

/// What the engine needs of the POST manager above it. A step that is null is left out.
struct PostManager {
    PostServicesProtocol& services;
    BootLogoInvalidateProtocol& bootLogo;
    /// The last step of start-up: arranges for the sign-on to begin once the consoles are there.
    Status (*registerConsoleNotifies)() = nullptr;
    /// When that step fails the driver is unloaded. This takes back what it and the start-up hook have installed.
    void (*withdraw)() = nullptr;
    /// How many calls of RunPostFlow are running.
    size_t (*flowNesting)() = nullptr;
};

/// Loads the setup data and the variable cache and installs the engine's protocols. After a failure nothing of the
/// engine stays installed.
[[nodiscard]] Status SetupEngineEntry(efi::Handle image, const PostManager& post);

/// Closes the forms, drops the parsed tables and the cache, and clears the console. The protocols stay. Gives back
/// `status`.
Status SetupEngineCleanup(Status status);

}  // namespace ovani
