// What the PPPoE connection shares beyond the driver: the account that the internet update page hands to
// `PppoeProtocol::PPPOEInit`, and the session record that other drivers read to wrap their IPv4 packets.
#pragma once

#include "platform/uefi/network.h"

namespace ovani {

/// Filled by the internet update page; the connection copies what it needs.
struct PppoeConfig {
    static constexpr size_t kLoginSize = 41;

    /// ASCII, at most 40 characters, zero-terminated.
    char loginName[kLoginSize];
    char loginPassword[kLoginSize];
    /// What IPCP starts from; zero asks the server.
    efi::Ipv4Address localAddress;
    efi::Ipv4Address primaryDns;
    efi::Ipv4Address secondaryDns;
};

/// Installed on the driver's image handle. While `valid` is 1, IPv4 leaves as PPPoE session frames to `acMac` and
/// arrives in them; the board's network filter reads it.
struct OvaniPppoeData {
    static constexpr Guid kGuid = MakeGuid("A9ED37BF-4A20-469B-86C2-B90FB6F3F7F4");
    static constexpr uint16_t kSessionEtherType = 0x8864;
    static constexpr uint8_t kVersionType = 0x11;
    static constexpr uint16_t kIpv4Protocol = 0x0021;

    uint8_t valid;
    uint8_t ownMac[6];
    uint8_t acMac[6];
    uint8_t spare;
    /// Little-endian, as in memory.
    uint16_t etherType;
    uint8_t versionType;
    uint8_t code;
    /// In network order, as received.
    uint8_t sessionId[2];
    /// Little-endian, as in memory.
    uint16_t pppProtocol;
} __attribute__((packed));
static_assert(sizeof(OvaniPppoeData) == 22);
static_assert(__builtin_offsetof(OvaniPppoeData, etherType) == 14);
static_assert(__builtin_offsetof(OvaniPppoeData, sessionId) == 18);
static_assert(__builtin_offsetof(OvaniPppoeData, pppProtocol) == 20);

}  // namespace ovani
