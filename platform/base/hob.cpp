#include "platform/base/hob.h"

#include "platform/base/services.h"

namespace ovani {

std::vector<const efi::HobHeader*> FindHobs(efi::HobType type, size_t minimumSize) {
    std::vector<const efi::HobHeader*> found;
    const auto* hob = static_cast<const efi::HobHeader*>(FindConfigurationTable(efi::kHobListGuid));
    while (hob && hob->type != efi::HobType::EndOfList && hob->length >= sizeof *hob) {
        if (hob->type == type && hob->length >= minimumSize) found.push_back(hob);
        hob = reinterpret_cast<const efi::HobHeader*>(reinterpret_cast<const uint8_t*>(hob) + hob->length);
    }
    return found;
}

efi::BootMode GetBootMode() {
    const auto handoff = FindHobs<efi::HandoffHob>();
    return handoff.empty() ? efi::BootMode::FullConfiguration : handoff.front()->bootMode;
}

}  // namespace ovani
