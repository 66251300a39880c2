// The platform's decoder of the UEFI standard compression.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

struct DecompressProtocol {
    static constexpr Guid kGuid = MakeGuid("D8117CFE-94A6-11D4-9A3A-0090273FC14D");

    Status (*GetInfo)(DecompressProtocol* self, const void* source, uint32_t sourceSize, uint32_t* destinationSize,
                      uint32_t* scratchSize);
    Status (*Decompress)(DecompressProtocol* self, const void* source, uint32_t sourceSize, void* destination,
                         uint32_t destinationSize, void* scratch, uint32_t scratchSize);
};

}  // namespace efi
