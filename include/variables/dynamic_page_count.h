// `DynamicPageCount`: how many form sets of other drivers the setup lists. A board's forms read it to show that list.
#pragma once

#include "platform/uefi/runtime_services.h"

namespace ovani {

struct DynamicPageCount {
    static constexpr char16_t kName[] = u"DynamicPageCount";
    static constexpr Guid kGuid = MakeGuid("B63BF800-F267-4F55-9217-E97FB3B69846");
    static constexpr uint32_t kAttributes = efi::kVariableBootServiceAccess;

    uint64_t count;
};
static_assert(sizeof(DynamicPageCount) == 8);

}  // namespace ovani
