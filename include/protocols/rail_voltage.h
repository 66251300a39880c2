// The adjustable supply rails. Each has the same interface under a GUID of its own.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

struct RailVoltageProtocol {
    Status (*ReadMillivolts)(uint64_t* millivolts);
};

struct DramVoltageProtocol : RailVoltageProtocol {
    static constexpr Guid kGuid = MakeGuid("6895BF48-92A7-4AAE-BDC8-7E8B1231C4FF");
};

namespace rail {
inline constexpr Guid kCore = MakeGuid("2AE82C66-56F0-47CC-AC88-6413DF3D2B13");
inline constexpr Guid kSoc = MakeGuid("6AFC9097-9A43-4BDC-80BF-487167967DB8");
inline constexpr Guid kDram = DramVoltageProtocol::kGuid;
inline constexpr Guid kChipset = MakeGuid("D9E31335-3EAE-43A0-927D-353E730E9C02");
inline constexpr Guid kChipsetIo = MakeGuid("7A820971-026C-4413-8509-D128274A2B7B");
inline constexpr Guid kAuxiliary = MakeGuid("100B7135-7E0D-4F78-A011-5CBD6839E92A");
inline constexpr Guid kDramTermination = MakeGuid("9655D846-8F47-4C1C-BC18-97C1837393AE");
inline constexpr Guid kDramVpp = MakeGuid("BA096440-09FB-4703-A9FB-10EF9CA40778");
inline constexpr Guid kStandby = MakeGuid("B5C460EC-F065-4B46-A46C-57A579B0BDA3");
}  // namespace rail

}  // namespace ovani
