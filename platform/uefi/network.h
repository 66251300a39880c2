// What the network protocols share: addresses, the service binding that makes their instances, and completion tokens.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

/// In network order.
struct Ipv4Address {
    uint8_t octets[4];

    friend constexpr bool operator==(const Ipv4Address&, const Ipv4Address&) = default;
};

/// Ethernet uses the first six bytes.
struct MacAddress {
    uint8_t bytes[32];

    friend constexpr bool operator==(const MacAddress&, const MacAddress&) = default;
};

/// Stands on a network adapter's handle under the `kServiceGuid` of the protocol whose instances it makes.
struct ServiceBindingProtocol {
    Status (*CreateChild)(ServiceBindingProtocol* self, Handle* child);
    Status (*DestroyChild)(ServiceBindingProtocol* self, Handle child);
};

/// The driver stores the result of a request and then signals the event.
struct CompletionToken {
    Event event;
    Status status;
};

struct Fragment {
    uint32_t length;
    void* buffer;
};

/// Only the service binding: nothing here sends bare IPv4.
struct Ip4Protocol {
    static constexpr Guid kGuid = MakeGuid("41D94CD2-35B6-455A-8258-D4E51334AADD");
    static constexpr Guid kServiceGuid = MakeGuid("C51711E7-B4BF-404A-BFB8-0A048EF1FFE4");
};

/// Marks an adapter that can be given a fixed address. Nothing here calls its members.
struct Ip4ConfigProtocol {
    static constexpr Guid kGuid = MakeGuid("3B95AA31-3793-434B-8667-C8070892E05E");

    Status (*Start)(Ip4ConfigProtocol* self, Event done, Event reconfigured);
    Status (*Stop)(Ip4ConfigProtocol* self);
    Status (*GetData)(Ip4ConfigProtocol* self, size_t* size, void* data);
};

/// The successor of IP4 Config.
inline constexpr Guid kIp4Config2ProtocolGuid = MakeGuid("5B446ED1-E30B-4FAA-871A-3654ECA36080");

}  // namespace efi
