// A message or question as two string ids. Other drivers pass these to the setup utility protocol.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

struct MessageDescriptor {
    /// In place of a HII handle: the setup's own string package.
    static constexpr uint64_t kOwnStrings = ~uint64_t{0};

    uint16_t reserved = 0;
    StringId title = 0;
    uint64_t strings = kOwnStrings;
    StringId text = 0;

    efi::HiiHandle Strings() const { return reinterpret_cast<efi::HiiHandle>(strings); }
};
static_assert(sizeof(MessageDescriptor) == 24 && offsetof(MessageDescriptor, strings) == 8 &&
              offsetof(MessageDescriptor, text) == 16);

}  // namespace ovani
