// The edit copies of `BootOrder`, `DriverOrder` and `LegacyDevOrder`. In them a marker stands for each disabled entry,
// and choosing a value for one position rearranges the others so that no entry is lost or doubled.
#pragma once

#include <span>

#include "platform/base/bytes.h"
#include "platform/uefi/types.h"

namespace ovani {

/// The marker disables the position and closes the gap; a value for a disabled position becomes the last enabled
/// entry; any other value changes places with the one that was there.
void OrderEditApply(std::span<uint16_t> order, size_t position, uint16_t value, uint16_t marker);

/// Applies the choice of `value` at byte `offset` to the edit copy of one of the three engine variables.
[[nodiscard]] Status ApplyOrderChange(uint32_t variable, Bytes& editCopy, size_t offset, uint16_t value);

/// Turns the stored form of one of the three into its edit copy.
void MarkDisabledEntries(uint32_t variable, Bytes& order);

/// Replaces `target` with the groups of `source`, arranged as the stored `BootOrder` lists their options.
Status SyncLegacyDevOrderWithBootOrder(Bytes& target, ByteSpan source);

/// The groups of a default order, arranged like the stored ones. Empty when the two do not belong together.
Bytes DefaultLegacyDevOrderAlign(ByteSpan defaultOrder);

}  // namespace ovani
