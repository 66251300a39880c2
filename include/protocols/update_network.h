// The five interfaces through which the internet update page reaches the network clients. The page installs them
// together on one handle.
//
// Each `...DeviceHandle` member gives a pool array, which the caller frees, of the adapters that offer the service
// that its client needs. One index names the same adapter in all four.
#pragma once

#include "platform/uefi/network.h"

namespace ovani {

namespace net {
class DnsSession;
class HttpSession;
class PppoeService;
}  // namespace net

struct PppoeConfig;

struct NetRouteEntry {
    efi::Ipv4Address subnetAddress;
    efi::Ipv4Address subnetMask;
    efi::Ipv4Address gatewayAddress;
};

struct NetRouteInfo {
    efi::Ipv4Address stationAddress;
    efi::Ipv4Address subnetMask;
    uint32_t routeCount;
    NetRouteEntry* routes;
};
static_assert(sizeof(NetRouteInfo) == 24);

/// An address by DHCP.
struct CableProtocol {
    static constexpr Guid kGuid = MakeGuid("AD5308BB-8507-4A42-A917-45370EDBCFFB");

    efi::Handle imageHandle;
    Status (*CableDeviceHandle)(CableProtocol* self, size_t* count, efi::Handle** adapters);
    /// The caller frees `route->routes`, which is pool memory.
    Status (*Start)(CableProtocol* self, efi::Handle adapter, NetRouteInfo* route);
    Status (*Stop)(CableProtocol* self);
};

/// An address by PPP over Ethernet.
struct PppoeProtocol {
    static constexpr Guid kGuid = MakeGuid("22F737C9-F55B-4DAF-AC4E-D75EB60FE65A");

    efi::Handle imageHandle;
    efi::Handle installationHandle;
    Status (*PPPOEDeviceHandle)(PppoeProtocol* self, size_t* count, efi::Handle** adapters);
    /// Keeps a copy of what it needs of `config`. After a failure there is no service.
    Status (*PPPOEInit)(PppoeProtocol* self, efi::Handle adapter, net::PppoeService** service,
                        const PppoeConfig* config);
    Status (*Discovery)(PppoeProtocol* self, net::PppoeService* service);
    Status (*Session)(PppoeProtocol* self, net::PppoeService* service, efi::Ipv4Address* address,
                      efi::Ipv4Address* dnsServer);
    /// Ends and frees the service, however far it came.
    Status (*Stop)(PppoeProtocol* self, net::PppoeService* service);
};

struct DnsProtocol {
    static constexpr Guid kGuid = MakeGuid("523E5D4F-0EEA-44E3-9513-D15B92D20F96");
    /// What a lookup gives for an answer that fails a check, or that holds no IPv4 address: a failure.
    static constexpr Status kBadAnswer = Status::NotFound;

    efi::Handle imageHandle;
    efi::Handle installationHandle;
    Status (*DNSDeviceHandle)(DnsProtocol* self, size_t* count, efi::Handle** adapters);
    /// The caller owns the session.
    Status (*DNSInit)(DnsProtocol* self, net::DnsSession** session, const efi::Ipv4Address* subnetMask);
    /// `route` may be null.
    Status (*DNSConnect)(DnsProtocol* self, efi::Handle adapter, const NetRouteInfo* route, net::DnsSession* session);
    /// Leaves the address with the clients, where `HTTPConnect` finds it.
    Status (*GetIPbyName)(DnsProtocol* self, net::DnsSession* session, const char* host);
    /// The same for the build's index host.
    Status (*GetIdxIPbyName)(DnsProtocol* self, net::DnsSession* session);
};

struct HttpProtocol {
    static constexpr Guid kGuid = MakeGuid("91B026B9-6411-4E82-8426-3AB17C27FC56");
    /// What a request gives when the server refuses it or does not speak HTTP.
    static constexpr Status kFailure{~uint64_t{0}};

    efi::Handle imageHandle;
    efi::Handle installationHandle;
    net::HttpSession* session;
    Status (*HTTPDeviceHandle)(HttpProtocol* self, size_t* count, efi::Handle** adapters);
    /// Text that is no address leaves `address` as it was.
    Status (*HTTPStrToIPv4)(const char16_t* text, efi::Ipv4Address* address);
    /// The caller owns the session.
    Status (*HTTPInit)(HttpProtocol* self, net::HttpSession** session, const efi::Ipv4Address* stationAddress,
                       const efi::Ipv4Address* subnetMask);
    /// `route` may be null.
    Status (*HTTPConnect)(HttpProtocol* self, efi::Handle adapter, const NetRouteInfo* route,
                          net::HttpSession* session);
    /// Reads the update index into the session.
    Status (*GET_Idx)(HttpProtocol* self, net::HttpSession* session, const char* host, const char* path);
    efi::UnusedMember reserved;
    Status (*HTTPDisconnect)(HttpProtocol* self, net::HttpSession* session);
};

struct DownloadProtocol {
    static constexpr Guid kGuid = MakeGuid("F43B7AC1-F230-4037-B208-095D64858CB6");

    net::HttpSession* session;
    /// With `unzip`, hands out the archive's first file, which stays the session's.
    Status (*Download_File)(DownloadProtocol* self, const char* host, const char* path, bool unzip, bool copyToUsb,
                            const uint8_t** image, size_t* imageSize);
    /// Both are 0 between downloads. The total is all ones when the server has not told it.
    Status (*GetDownloadProgress)(DownloadProtocol* self, uint64_t* total, uint64_t* received);
};

}  // namespace ovani
