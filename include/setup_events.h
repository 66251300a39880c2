// What the engine announces to other drivers. Each GUID is installed as a protocol and at once removed again, so a
// driver listens with RegisterProtocolNotify.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

inline constexpr Guid kSetupEntryEvent = MakeGuid("71202EEE-5F53-40D9-AB3D-9E0C26D96657");
inline constexpr Guid kBeforeSaveEvent = MakeGuid("F7AE935C-E0CF-42C6-A634-E92D73AEB107");
inline constexpr Guid kAfterSaveEvent = MakeGuid("D84BEFF0-159A-4B60-9AB9-AC5C474BD3B1");
inline constexpr Guid kBootOrderChangedEvent = MakeGuid("1B6BC809-C986-4937-934F-1EA58622FE50");
inline constexpr Guid kChangesDiscardedEvent = MakeGuid("AD138458-C1BF-4D2A-A806-6DFDA004024F");
inline constexpr Guid kDefaultsLoadedEvent = MakeGuid("855FBEB3-0535-4A69-9B6C-2A90E5739707");

}  // namespace ovani
