// A platform that does the boot itself, once POST has chosen and prepared it.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

struct PlatformBootProtocol {
    static constexpr Guid kGuid = MakeGuid("30CB7768-ECDE-445A-BAAC-665445095522");

    Status (*Boot)();
};

}  // namespace ovani
