// The legacy side of boot options: which group of `LegacyDevOrder` belongs to which option, and the priorities by
// which the Legacy BIOS picks a device.
#pragma once

#include <span>

#include "engine/boot_order/load_options.h"

namespace ovani {

/// Gives each legacy option of the order its group and its devices. An option without a group leaves the order, and a
/// group without an option leaves the variable. A damaged `LegacyDevOrder` changes nothing.
Status RebuildLegacyDevOrder(std::vector<uint16_t>& bootOrder);

/// For a boot of the options in `order`, or of `option` alone when that is empty.
Status SetBbsPrioritiesForOrder(const LoadOptionEntry& option, std::span<const uint16_t> order);

/// The option's device at this index goes first, and all other enabled devices follow in boot order.
Status SetBbsPrioritiesForDevice(const LoadOptionEntry& option, size_t device);

}  // namespace ovani
