// The UEFI boot services table.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

struct DevicePath;

enum class AllocateType : uint32_t { AnyPages, MaxAddress, Address };

enum class MemoryType : uint32_t {
    Reserved,
    LoaderCode,
    LoaderData,
    BootServicesCode,
    BootServicesData,
    RuntimeServicesCode,
    RuntimeServicesData,
    Conventional,
    Unusable,
    AcpiReclaim,
    AcpiNvs,
    MemoryMappedIo,
};

struct MemoryDescriptor {
    MemoryType type;
    PhysicalAddress physicalStart;
    uint64_t virtualStart;
    uint64_t numberOfPages;
    uint64_t attribute;
};

inline constexpr size_t kPageSize = 4096;

inline constexpr uint32_t kEventTimer = 0x80000000;
inline constexpr uint32_t kEventNotifyWait = 0x00000100;
inline constexpr uint32_t kEventNotifySignal = 0x00000200;
inline constexpr uint32_t kEventSignalExitBootServices = 0x00000201;

inline constexpr Guid kReadyToBootEventGroup = MakeGuid("7CE88FB3-4BD7-4679-87A8-A8D8DEE50D2B");
inline constexpr Guid kExitBootServicesEventGroup = MakeGuid("27ABF055-B1B8-4C26-8048-748F37BAA2DF");

using EventNotify = void (*)(Event event, void* context);

enum class TimerDelay : uint32_t { Cancel, Periodic, Relative };

/// Timers count in units of 100 ns.
inline constexpr uint64_t kTimerUnitsPerMillisecond = 10'000;

enum class InterfaceType : uint32_t { Native };
enum class LocateSearchType : uint32_t { AllHandles, ByRegisterNotify, ByProtocol };

inline constexpr uint32_t kOpenByHandleProtocol = 0x01;
inline constexpr uint32_t kOpenGetProtocol = 0x02;
inline constexpr uint32_t kOpenTestProtocol = 0x04;
inline constexpr uint32_t kOpenByChildController = 0x08;
inline constexpr uint32_t kOpenByDriver = 0x10;
inline constexpr uint32_t kOpenExclusive = 0x20;

struct OpenProtocolInformationEntry {
    Handle agentHandle;
    Handle controllerHandle;
    uint32_t attributes;
    uint32_t openCount;
};

struct BootServices {
    TableHeader header;

    Tpl (*RaiseTpl)(Tpl newTpl);
    void (*RestoreTpl)(Tpl oldTpl);

    Status (*AllocatePages)(AllocateType type, MemoryType memoryType, size_t pages, PhysicalAddress* memory);
    Status (*FreePages)(PhysicalAddress memory, size_t pages);
    Status (*GetMemoryMap)(size_t* size, MemoryDescriptor* map, size_t* key, size_t* descriptorSize,
                           uint32_t* descriptorVersion);
    Status (*AllocatePool)(MemoryType type, size_t size, void** buffer);
    Status (*FreePool)(void* buffer);

    Status (*CreateEvent)(uint32_t type, Tpl notifyTpl, EventNotify notify, void* context, Event* event);
    Status (*SetTimer)(Event event, TimerDelay type, uint64_t triggerTime);
    Status (*WaitForEvent)(size_t count, Event* events, size_t* index);
    Status (*SignalEvent)(Event event);
    Status (*CloseEvent)(Event event);
    Status (*CheckEvent)(Event event);

    Status (*InstallProtocolInterface)(Handle* handle, const Guid* protocol, InterfaceType type, void* interface);
    Status (*ReinstallProtocolInterface)(Handle handle, const Guid* protocol, void* oldInterface, void* newInterface);
    Status (*UninstallProtocolInterface)(Handle handle, const Guid* protocol, void* interface);
    Status (*HandleProtocol)(Handle handle, const Guid* protocol, void** interface);
    void* reserved;
    Status (*RegisterProtocolNotify)(const Guid* protocol, Event event, void** registration);
    Status (*LocateHandle)(LocateSearchType type, const Guid* protocol, void* searchKey, size_t* size, Handle* buffer);
    Status (*LocateDevicePath)(const Guid* protocol, const DevicePath** path, Handle* device);
    Status (*InstallConfigurationTable)(const Guid* guid, void* table);

    Status (*LoadImage)(bool bootPolicy, Handle parent, const DevicePath* path, const void* source, size_t sourceSize,
                        Handle* image);
    Status (*StartImage)(Handle image, size_t* exitDataSize, char16_t** exitData);
    Status (*Exit)(Handle image, Status exitStatus, size_t exitDataSize, char16_t* exitData);
    Status (*UnloadImage)(Handle image);
    Status (*ExitBootServices)(Handle image, size_t mapKey);

    Status (*GetNextMonotonicCount)(uint64_t* count);
    Status (*Stall)(size_t microseconds);
    Status (*SetWatchdogTimer)(size_t seconds, uint64_t code, size_t dataSize, const char16_t* data);

    Status (*ConnectController)(Handle controller, Handle* drivers, const DevicePath* remainingPath, bool recursive);
    Status (*DisconnectController)(Handle controller, Handle driver, Handle child);

    Status (*OpenProtocol)(Handle handle, const Guid* protocol, void** interface, Handle agent, Handle controller,
                           uint32_t attributes);
    Status (*CloseProtocol)(Handle handle, const Guid* protocol, Handle agent, Handle controller);
    Status (*OpenProtocolInformation)(Handle handle, const Guid* protocol, OpenProtocolInformationEntry** entries,
                                      size_t* count);

    Status (*ProtocolsPerHandle)(Handle handle, Guid*** protocols, size_t* count);
    Status (*LocateHandleBuffer)(LocateSearchType type, const Guid* protocol, void* searchKey, size_t* count,
                                 Handle** buffer);
    Status (*LocateProtocol)(const Guid* protocol, void* registration, void** interface);
    UnusedMember InstallMultipleProtocolInterfaces;
    UnusedMember UninstallMultipleProtocolInterfaces;

    Status (*CalculateCrc32)(const void* data, size_t size, uint32_t* crc32);

    UnusedMember CopyMem;
    UnusedMember SetMem;
    Status (*CreateEventEx)(uint32_t type, Tpl notifyTpl, EventNotify notify, void* context, const Guid* group,
                            Event* event);
};
static_assert(sizeof(BootServices) == 376);

}  // namespace efi
