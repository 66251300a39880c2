// PCI Root Bridge I/O: the configuration space of every bus below one host bridge, by bus, device and function.
#pragma once

#include "platform/uefi/pci_io.h"
#include "platform/uefi/types.h"

namespace efi {

struct PciRootBridgeIoProtocol {
    static constexpr Guid kGuid = MakeGuid("2F707EBB-4A1A-11D4-9A38-0090273FC14D");

    using Access = Status (*)(PciRootBridgeIoProtocol* self, PciIoWidth width, uint64_t address, size_t count,
                              void* buffer);
    struct Accessors {
        Access Read;
        Access Write;
    };

    /// The address of a configuration register as the accessors take it.
    static constexpr uint64_t Address(uint8_t bus, uint8_t device, uint8_t function, uint8_t reg) {
        return uint64_t{bus} << 24 | uint64_t{device} << 16 | uint64_t{function} << 8 | reg;
    }

    Handle parentHandle;
    UnusedMember PollMem;
    UnusedMember PollIo;
    Accessors Mem;
    Accessors Io;
    Accessors Pci;
    UnusedMember dmaAndAttributes[9];  // CopyMem to Flush as in PCI I/O, GetAttributes, SetAttributes, Configuration
    uint32_t segmentNumber;
};
static_assert(offsetof(PciRootBridgeIoProtocol, Pci) == 56);
static_assert(offsetof(PciRootBridgeIoProtocol, segmentNumber) == 144);

}  // namespace efi
