// Form Browser 2: lets a driver show its forms, and reach the browser's copy of its storage during a callback.
#pragma once

#include "platform/uefi/hii_config_access.h"

namespace efi {

struct ScreenDescriptor {
    size_t leftColumn;
    size_t rightColumn;
    size_t topRow;
    size_t bottomRow;
};

struct FormBrowser2Protocol {
    static constexpr Guid kGuid = MakeGuid("B9D4C360-BCFB-4F9B-9298-53C136982258");

    Status (*SendForm)(FormBrowser2Protocol* self, const HiiHandle* handles, size_t handleCount, const Guid* formSet,
                       FormId form, const ScreenDescriptor* screen, BrowserActionRequest* request);
    Status (*BrowserCallback)(FormBrowser2Protocol* self, size_t* resultsSize, char16_t* results, bool retrieve,
                              const Guid* variableGuid, const char16_t* variableName);
};

}  // namespace efi
