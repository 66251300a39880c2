// Simple Network: the adapter's own send and receive of whole frames, beneath the managed network.
#pragma once

#include "platform/uefi/managed_network.h"

namespace efi {

struct SimpleNetworkProtocol {
    static constexpr Guid kGuid = MakeGuid("A19832B9-AC25-11D3-9A2D-0090273FC14D");
    static constexpr uint32_t kReceiveInterrupt = 0x01;

    uint64_t revision;
    UnusedMember start;
    UnusedMember stop;
    UnusedMember initialize;
    UnusedMember reset;
    UnusedMember shutdown;
    UnusedMember receiveFilters;
    UnusedMember stationAddress;
    UnusedMember statistics;
    UnusedMember multicastIpToMac;
    UnusedMember nvData;
    /// `transmitBuffer` receives a buffer whose sending has ended, or null.
    Status (*GetStatus)(SimpleNetworkProtocol* self, uint32_t* interruptStatus, void** transmitBuffer);
    /// With `headerSize` 0 the buffer holds the whole frame; else the adapter writes the header from the arguments.
    Status (*Transmit)(SimpleNetworkProtocol* self, size_t headerSize, size_t bufferSize, void* buffer,
                       MacAddress* source, MacAddress* destination, uint16_t* protocol);
    Status (*Receive)(SimpleNetworkProtocol* self, size_t* headerSize, size_t* bufferSize, void* buffer,
                      MacAddress* source, MacAddress* destination, uint16_t* protocol);
    Event waitForPacket;
    SimpleNetworkMode* mode;
};

}  // namespace efi
