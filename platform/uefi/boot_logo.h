// Boot Logo: the picture that the platform publishes to the operating system as its boot graphics table.
#pragma once

#include "platform/uefi/graphics_output.h"

namespace efi {

struct BootLogoProtocol {
    static constexpr Guid kGuid = MakeGuid("CDEA2BD3-FC25-4C1C-B97C-B31186064990");

    /// A null buffer withdraws the logo: no table is published for it.
    Status (*SetBootLogo)(BootLogoProtocol* self, BltPixel* buffer, size_t x, size_t y, size_t width, size_t height);
};

struct BootLogo2Protocol {
    static constexpr Guid kGuid = MakeGuid("4B5DC1DF-1EAA-48B2-A7E9-EAC489A00B5C");

    Status (*SetBootLogo)(BootLogo2Protocol* self, const BltPixel* buffer, size_t x, size_t y, size_t width,
                          size_t height);
    Status (*GetBootLogo)(BootLogo2Protocol* self, BltPixel** buffer, size_t* x, size_t* y, size_t* width,
                          size_t* height);
};

}  // namespace efi
