// The hand-off block list.
#pragma once

#include <vector>

#include "platform/uefi/hob.h"

namespace ovani {

/// The blocks of a type that have at least `minimumSize` bytes, in list order.
std::vector<const efi::HobHeader*> FindHobs(efi::HobType type, size_t minimumSize);

template <typename Hob>
std::vector<const Hob*> FindHobs() {
    std::vector<const Hob*> found;
    for (const efi::HobHeader* header : FindHobs(Hob::kType, sizeof(Hob)))
        found.push_back(reinterpret_cast<const Hob*>(header));
    return found;
}

/// The full configuration when there is no list.
efi::BootMode GetBootMode();

}  // namespace ovani
