// Keeps `BootOrder` and `DriverOrder` in step with the options that exist: the user's order first, then new options,
// then the inactive ones.
#pragma once

#include <span>

#include "engine/boot_order/load_options.h"

namespace ovani {

inline constexpr std::u16string_view kBootNowCountName = u"BootNowCount";
inline constexpr Guid kBootNowCountGuid = MakeGuid("052E6EB0-F240-42C5-8309-45874545C6B4");

/// Also rebuilds the legacy device order.
void RebuildBootOrder();
void RebuildDriverOrder();

/// Tells the forms how many options and entries there are.
void PublishOptionCounts();

/// Whether the option is kept out of every list.
inline bool IsFilteredOut(const LoadOptionEntry& option) { return FilterHiddenOptions() && option.IsHidden(); }

/// Moves the options that are filtered out behind the others, which keep their order.
void MoveHiddenOptionsBack(LoadOptionList& list, std::span<uint16_t> order);

}  // namespace ovani
