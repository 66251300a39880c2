// HII Config Routing, for one configuration at a time. It finds the owner by the device path in the header and serves
// EFI variable stores itself, as the real one does; it adds no default configurations to an answer.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/hii_config_routing.h"
#include "tests/fake/core/binding.h"

namespace ovani::fake {

class ConfigRouting {
public:
    ConfigRouting();

    /// The strings given to ExtractConfig and RouteConfig.
    std::vector<std::u16string> extracted;
    std::vector<std::u16string> routed;

    Bound<efi::HiiConfigRoutingProtocol, ConfigRouting> protocol{this};

private:
    Status ExtractConfig(const char16_t* request, const char16_t** progress, char16_t** results);
    Status RouteConfig(const char16_t* configuration, const char16_t** progress);
    Status BlockToConfig(const char16_t* request, const uint8_t* block, size_t size, char16_t** configuration,
                         const char16_t** progress);
    Status ConfigToBlock(const char16_t* configuration, uint8_t* block, size_t* size, const char16_t** progress);
};

}  // namespace ovani::fake
