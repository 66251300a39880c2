// TCP4: one connection over IPv4. Ports are in the processor's byte order, times in seconds.
#pragma once

#include "platform/uefi/network.h"

namespace efi {

struct Tcp4AccessPoint {
    bool useDefaultAddress;
    Ipv4Address stationAddress;
    Ipv4Address subnetMask;
    uint16_t stationPort;
    Ipv4Address remoteAddress;
    uint16_t remotePort;
    bool active;
};

struct Tcp4Options {
    uint32_t receiveBufferSize;
    uint32_t sendBufferSize;
    uint32_t maxSynBacklog;
    uint32_t connectionTimeout;
    uint32_t dataRetries;
    uint32_t finTimeout;
    uint32_t timeWaitTimeout;
    uint32_t keepAliveProbes;
    uint32_t keepAliveTime;
    uint32_t keepAliveInterval;
    bool enableNagle;
    bool enableTimeStamp;
    bool enableWindowScaling;
    bool enableSelectiveAck;
    bool enablePathMtuDiscovery;
};

struct Tcp4ConfigData {
    uint8_t typeOfService;
    uint8_t timeToLive;
    Tcp4AccessPoint accessPoint;
    Tcp4Options* options;
};
static_assert(sizeof(Tcp4ConfigData) == 32);

/// The caller offers a buffer; the driver sets both lengths to what it stored.
struct Tcp4ReceiveData {
    bool urgent;
    uint32_t dataLength;
    uint32_t fragmentCount;
    Fragment fragment;
};

struct Tcp4TransmitData {
    bool push;
    bool urgent;
    uint32_t dataLength;
    uint32_t fragmentCount;
    Fragment fragment;
};

struct Tcp4IoToken {
    CompletionToken completion;
    union {
        Tcp4ReceiveData* receive;
        Tcp4TransmitData* transmit;
    };
};

struct Tcp4CloseToken {
    CompletionToken completion;
    bool abortOnClose;
};

struct Tcp4Protocol {
    static constexpr Guid kGuid = MakeGuid("65530BC7-A359-410F-B010-5AADC7EC2B62");
    static constexpr Guid kServiceGuid = MakeGuid("00720665-67EB-4A99-BAF7-D3C33A1C7CC9");

    UnusedMember GetModeData;
    /// Null resets the connection and gives back every token.
    Status (*Configure)(Tcp4Protocol* self, Tcp4ConfigData* config);
    Status (*Routes)(Tcp4Protocol* self, bool remove, const Ipv4Address* subnet, const Ipv4Address* mask,
                     const Ipv4Address* gateway);
    Status (*Connect)(Tcp4Protocol* self, CompletionToken* token);
    UnusedMember Accept;
    Status (*Transmit)(Tcp4Protocol* self, Tcp4IoToken* token);
    Status (*Receive)(Tcp4Protocol* self, Tcp4IoToken* token);
    Status (*Close)(Tcp4Protocol* self, Tcp4CloseToken* token);
    UnusedMember Cancel;
    Status (*Poll)(Tcp4Protocol* self);
};

}  // namespace efi
