// Managed Network: raw Ethernet frames of chosen EtherTypes, shared between the instances on one adapter.
#pragma once

#include "platform/uefi/network.h"

namespace efi {

struct SimpleNetworkMode {
    uint32_t state;
    uint32_t hardwareAddressSize;
    uint32_t mediaHeaderSize;
    uint32_t maxPacketSize;
    uint32_t nvRamSize;
    uint32_t nvRamAccessSize;
    uint32_t receiveFilterMask;
    uint32_t receiveFilterSetting;
    uint32_t maxMulticastFilterCount;
    uint32_t multicastFilterCount;
    MacAddress multicastFilter[16];
    MacAddress currentAddress;
    MacAddress broadcastAddress;
    MacAddress permanentAddress;
    uint8_t interfaceType;
    bool macAddressChangeable;
    bool multipleTransmitSupported;
    bool mediaPresentSupported;
    bool mediaPresent;
};
static_assert(sizeof(SimpleNetworkMode) == 656);

struct ManagedNetworkConfigData {
    uint32_t receivedQueueTimeout;
    uint32_t transmitQueueTimeout;
    /// 0 takes every EtherType.
    uint16_t protocolTypeFilter;
    bool enableUnicastReceive;
    bool enableMulticastReceive;
    bool enableBroadcastReceive;
    bool enablePromiscuousReceive;
    bool flushQueuesOnReset;
    bool enableReceiveTimestamps;
    bool disableBackgroundPolling;
};
static_assert(sizeof(ManagedNetworkConfigData) == 20);

/// The instance owns it until the client signals `recycleEvent`.
struct ManagedNetworkReceiveData {
    Time timestamp;
    Event recycleEvent;
    uint32_t packetLength;
    uint32_t headerLength;
    uint32_t addressLength;
    uint32_t dataLength;
    bool broadcast;
    bool multicast;
    bool promiscuous;
    /// In the processor's byte order.
    uint16_t protocolType;
    void* destinationAddress;
    void* sourceAddress;
    void* mediaHeader;
    void* packetData;
};
static_assert(sizeof(ManagedNetworkReceiveData) == 80);

/// With null addresses and protocol type 0, the first fragment carries the whole Ethernet header.
struct ManagedNetworkTransmitData {
    MacAddress* destinationAddress;
    MacAddress* sourceAddress;
    uint16_t protocolType;
    uint32_t dataLength;
    uint16_t headerLength;
    uint16_t fragmentCount;
    Fragment fragments[1];
};
static_assert(sizeof(ManagedNetworkTransmitData) == 48);

struct ManagedNetworkCompletionToken {
    Event event;
    Status status;
    union {
        ManagedNetworkReceiveData* receiveData;
        ManagedNetworkTransmitData* transmitData;
    };
};

struct ManagedNetworkProtocol {
    static constexpr Guid kGuid = MakeGuid("7AB33A91-ACE5-4326-B572-E7EE33D39F16");
    static constexpr Guid kServiceGuid = MakeGuid("F36FF770-A7E1-42CF-9ED2-56F0F271F44C");

    Status (*GetModeData)(ManagedNetworkProtocol* self, ManagedNetworkConfigData* config, SimpleNetworkMode* mode);
    /// Null `config` resets the instance and cancels its tokens.
    Status (*Configure)(ManagedNetworkProtocol* self, const ManagedNetworkConfigData* config);
    UnusedMember multicastIpToMac;
    UnusedMember groups;
    Status (*Transmit)(ManagedNetworkProtocol* self, ManagedNetworkCompletionToken* token);
    Status (*Receive)(ManagedNetworkProtocol* self, ManagedNetworkCompletionToken* token);
    /// Null cancels every token of the instance.
    Status (*Cancel)(ManagedNetworkProtocol* self, ManagedNetworkCompletionToken* token);
    Status (*Poll)(ManagedNetworkProtocol* self);
};

}  // namespace efi
