// The UEFI runtime services table.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

inline constexpr Guid kGlobalVariableGuid = MakeGuid("8BE4DF61-93CA-11D2-AA0D-00E098032B8C");

inline constexpr uint32_t kVariableNonVolatile = 0x01;
inline constexpr uint32_t kVariableBootServiceAccess = 0x02;
inline constexpr uint32_t kVariableRuntimeAccess = 0x04;

/// The usual combinations.
inline constexpr uint32_t kVariableBsRt = kVariableBootServiceAccess | kVariableRuntimeAccess;
inline constexpr uint32_t kVariableNvBs = kVariableNonVolatile | kVariableBootServiceAccess;
inline constexpr uint32_t kVariableNvBsRt = kVariableNvBs | kVariableRuntimeAccess;

/// The bit of `OsIndications` with which an operating system asks for setup.
inline constexpr uint64_t kOsIndicationBootToFirmwareUi = 0x01;

enum class ResetType : uint32_t { Cold, Warm, Shutdown };

struct RuntimeServices {
    TableHeader header;

    Status (*GetTime)(Time* time, void* capabilities);
    Status (*SetTime)(const Time* time);
    Status (*GetWakeupTime)(bool* enabled, bool* pending, Time* time);
    Status (*SetWakeupTime)(bool enable, const Time* time);

    UnusedMember SetVirtualAddressMap;
    UnusedMember ConvertPointer;

    Status (*GetVariable)(const char16_t* name, const Guid* vendor, uint32_t* attributes, size_t* size, void* data);
    Status (*GetNextVariableName)(size_t* nameSize, char16_t* name, Guid* vendor);
    Status (*SetVariable)(const char16_t* name, const Guid* vendor, uint32_t attributes, size_t size, const void* data);

    UnusedMember GetNextHighMonotonicCount;
    void (*ResetSystem)(ResetType type, Status status, size_t dataSize, const void* data);

    UnusedMember UpdateCapsule;
    UnusedMember QueryCapsuleCapabilities;
    Status (*QueryVariableInfo)(uint32_t attributes, uint64_t* maximumStorage, uint64_t* remainingStorage,
                                uint64_t* maximumSize);
};
static_assert(sizeof(RuntimeServices) == 136);

}  // namespace efi
