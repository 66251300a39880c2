// HII Config Routing: carries configuration strings to the drivers that own the storage, and converts between such
// strings and blocks of bytes. Result strings are pool memory of the caller.
#pragma once

#include "platform/uefi/hii.h"

namespace efi {

struct HiiConfigRoutingProtocol {
    static constexpr Guid kGuid = MakeGuid("587E72D7-CC50-4F79-8209-CA291FC1A10F");

    Status (*ExtractConfig)(HiiConfigRoutingProtocol* self, const char16_t* request, const char16_t** progress,
                            char16_t** results);
    UnusedMember ExportConfig;
    Status (*RouteConfig)(HiiConfigRoutingProtocol* self, const char16_t* configuration, const char16_t** progress);
    Status (*BlockToConfig)(HiiConfigRoutingProtocol* self, const char16_t* request, const uint8_t* block,
                            size_t blockSize, char16_t** configuration, const char16_t** progress);
    Status (*ConfigToBlock)(HiiConfigRoutingProtocol* self, const char16_t* configuration, uint8_t* block,
                            size_t* blockSize, const char16_t** progress);
    UnusedMember GetAltConfig;
};

}  // namespace efi
