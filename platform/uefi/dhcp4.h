// DHCP4: obtains and holds an adapter's IPv4 lease.
#pragma once

#include "platform/uefi/network.h"

namespace efi {

enum class Dhcp4State : uint32_t {
    Stopped,
    Init,
    Selecting,
    Requesting,
    Bound,
    Renewing,
    Rebinding,
    InitReboot,
    Rebooting
};

/// `length` bytes of data follow.
struct Dhcp4PacketOption {
    uint8_t code;
    uint8_t length;
};

/// Zero counts select the driver's own tries and time-outs.
struct Dhcp4ConfigData {
    uint32_t discoverTryCount;
    uint32_t* discoverTimeouts;
    uint32_t requestTryCount;
    uint32_t* requestTimeouts;
    Ipv4Address clientAddress;
    UnusedMember callback;
    void* callbackContext;
    uint32_t optionCount;
    Dhcp4PacketOption** options;
};
static_assert(sizeof(Dhcp4ConfigData) == 72);

struct Dhcp4ModeData {
    Dhcp4State state;
    Dhcp4ConfigData config;
    Ipv4Address clientAddress;
    MacAddress clientMacAddress;
    Ipv4Address serverAddress;
    Ipv4Address routerAddress;
    Ipv4Address subnetMask;
    uint32_t leaseTime;
    void* replyPacket;
};
static_assert(sizeof(Dhcp4ModeData) == 144);

struct Dhcp4Protocol {
    static constexpr Guid kGuid = MakeGuid("8A219718-4EF5-4761-91C8-C0F04BDA9E56");
    static constexpr Guid kServiceGuid = MakeGuid("9D9A39D8-BD42-4A73-A4D5-8EE94BE11380");

    Status (*GetModeData)(Dhcp4Protocol* self, Dhcp4ModeData* mode);
    Status (*Configure)(Dhcp4Protocol* self, Dhcp4ConfigData* config);
    Status (*Start)(Dhcp4Protocol* self, Event completion);
    UnusedMember RenewRebind;
    UnusedMember Release;
    Status (*Stop)(Dhcp4Protocol* self);
    UnusedMember Build;
    UnusedMember TransmitReceive;
    UnusedMember Parse;
};

}  // namespace efi
