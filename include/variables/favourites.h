// The user's favourite setup questions, `MyFav`, and whether the user emptied the list on purpose, `CheckFavDelAll`.
#pragma once

#include <cstdint>

#include "include/variables/event_log.h"

namespace ovani {

/// A question of the main form set: its form, and the two keys of the control within the form.
struct FavouriteEntry {
    uint16_t positionKey;
    uint16_t subKey;
    uint16_t formId;

    bool operator==(const FavouriteEntry&) const = default;
} __attribute__((packed));
static_assert(sizeof(FavouriteEntry) == 6);

struct MyFavVariable {
    static constexpr char16_t kName[] = u"MyFav";
    static constexpr Guid kGuid = kSetupHistoryGuid;
    static constexpr uint32_t kAttributes = efi::kVariableNvBsRt;
};

/// One byte: 1 after Delete All, so that no default list comes back.
struct FavouritesDeletedVariable {
    static constexpr char16_t kName[] = u"CheckFavDelAll";
    static constexpr Guid kGuid = kSetupHistoryGuid;
    static constexpr uint32_t kAttributes = efi::kVariableNvBs;
};

}  // namespace ovani
