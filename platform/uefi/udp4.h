// UDP4: datagrams over IPv4. Ports are in the processor's byte order.
#pragma once

#include "platform/uefi/network.h"

namespace efi {

struct Udp4ConfigData {
    bool acceptBroadcast;
    bool acceptPromiscuous;
    bool acceptAnyPort;
    bool allowDuplicatePort;
    uint8_t typeOfService;
    uint8_t timeToLive;
    bool doNotFragment;
    uint32_t receiveTimeout;
    uint32_t transmitTimeout;
    bool useDefaultAddress;
    Ipv4Address stationAddress;
    Ipv4Address subnetMask;
    uint16_t stationPort;
    Ipv4Address remoteAddress;
    uint16_t remotePort;
};
static_assert(sizeof(Udp4ConfigData) == 36);

struct Udp4SessionData {
    Ipv4Address sourceAddress;
    uint16_t sourcePort;
    Ipv4Address destinationAddress;
    uint16_t destinationPort;
};

struct Udp4TransmitData {
    Udp4SessionData* session;
    Ipv4Address* gateway;
    uint32_t dataLength;
    uint32_t fragmentCount;
    Fragment fragment;
};

/// The driver's own, until `recycle` is signalled.
struct Udp4ReceiveData {
    Time timeStamp;
    Event recycle;
    Udp4SessionData session;
    uint32_t dataLength;
    uint32_t fragmentCount;
    Fragment firstFragment;  // the others follow
};
static_assert(offsetof(Udp4ReceiveData, firstFragment) == 48);

struct Udp4CompletionToken {
    CompletionToken completion;
    union {
        Udp4ReceiveData* received;
        Udp4TransmitData* transmit;
    };
};

struct Udp4Protocol {
    static constexpr Guid kGuid = MakeGuid("3AD9DF29-4501-478D-B1F8-7F7FE70E50F3");
    static constexpr Guid kServiceGuid = MakeGuid("83F01464-99BD-45E5-B383-AF6305D8E9E6");

    Status (*GetModeData)(Udp4Protocol* self, Udp4ConfigData* config, void* ip4Mode, void* mnpConfig, void* snpMode);
    Status (*Configure)(Udp4Protocol* self, Udp4ConfigData* config);
    UnusedMember Groups;
    Status (*Routes)(Udp4Protocol* self, bool remove, const Ipv4Address* subnet, const Ipv4Address* mask,
                     const Ipv4Address* gateway);
    Status (*Transmit)(Udp4Protocol* self, Udp4CompletionToken* token);
    Status (*Receive)(Udp4Protocol* self, Udp4CompletionToken* token);
    Status (*Cancel)(Udp4Protocol* self, Udp4CompletionToken* token);
    Status (*Poll)(Udp4Protocol* self);
};

}  // namespace efi
