// The board's description of its firmware version, which the setup shows on its version line.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

enum class VersionSelector : uint32_t {
    Model = 1,
    ReleaseDate = 2,
    Version = 18,  // "M.mm.bbbb.yyyy": major, minor, build and year
};

struct FirmwareVersionProtocol {
    static constexpr Guid kGuid = MakeGuid("17843A87-5EC9-4AD4-BE5E-E9EEEA706525");

    uint32_t revision;
    uint32_t reserved;
    /// How many selectors `GetText` knows.
    Status (*Count)(FirmwareVersionProtocol* self, uint32_t* count);
    Status (*Clear)(FirmwareVersionProtocol* self);
    /// An ASCII text that the board keeps; the caller does not free it.
    Status (*GetText)(FirmwareVersionProtocol* self, VersionSelector selector, const char** text);
};
static_assert(offsetof(FirmwareVersionProtocol, GetText) == 0x18);

}  // namespace ovani
