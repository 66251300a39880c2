// Driver Health: how a driver's controllers are doing, and how to repair them.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

enum class HealthStatus : uint32_t {
    Healthy,
    RepairRequired,
    ConfigurationRequired,
    Failed,
    ReconnectRequired,
    RebootRequired,
};

struct HealthMessage {
    HiiHandle strings;  // null ends a list
    StringId text;
    uint64_t code;
};

struct DriverHealthProtocol {
    static constexpr Guid kGuid = MakeGuid("2A534210-9280-41D8-AE79-CADA01A2B127");

    /// A null controller asks about all of them together. `*messages` is a pool buffer that the caller frees.
    Status (*GetHealthStatus)(DriverHealthProtocol* self, Handle controller, Handle child, HealthStatus* status,
                              HealthMessage** messages, HiiHandle* form);
    Status (*Repair)(DriverHealthProtocol* self, Handle controller, Handle child,
                     Status (*progress)(size_t value, size_t limit));
};

}  // namespace efi
