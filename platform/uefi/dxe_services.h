// The DXE services table, as far as it serves to dispatch drivers from a firmware volume.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

struct DxeServices {
    static constexpr Guid kGuid = MakeGuid("05AD34BA-6F02-4214-952E-4DA0398E2BB9");

    TableHeader header;
    UnusedMember memoryAndIoSpaceServices[13];
    Status (*Dispatch)();
    UnusedMember Schedule;
    UnusedMember Trust;
    Status (*ProcessFirmwareVolume)(const void* header, size_t size, Handle* volume);
};

}  // namespace efi
