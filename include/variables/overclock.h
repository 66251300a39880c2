// The platform's overclocking variable, of which the tuning presets set two switches.
#pragma once

#include "platform/uefi/runtime_services.h"

namespace ovani {

struct OcSettingsVariable {
    static constexpr char16_t kName[] = u"VARSTORE_OCMR_SETTINGS_NAME";
    static constexpr Guid kGuid = MakeGuid("C05FBA7D-7A92-49E0-BCEE-233B14DCA803");
    static constexpr uint32_t kAttributes = efi::kVariableNvBsRt;

    uint8_t reserved1[15];
    uint8_t performanceBoost;
    uint8_t reserved2[4];
    uint8_t powerSaving;
};
static_assert(offsetof(OcSettingsVariable, performanceBoost) == 15);
static_assert(offsetof(OcSettingsVariable, powerSaving) == 20);

}  // namespace ovani
