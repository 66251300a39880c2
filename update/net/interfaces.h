// The five interfaces through which the internet update page reaches the network clients. The page installs them on a
// handle of its own; their layouts bind, since another driver may open them. Members return UEFI statuses, and two
// values of their own: kDnsAnswerRejected from GetIPbyName, kHttpProtocolFailure from the HTTP members.
#pragma once

#include "platform/uefi/types.h"
#include "update/net/addressing.h"
#include "update/net/update_index.h"

namespace ovani::net {

struct DnsSession;
struct HttpSession;
/// The PPPoE connection's settings, which that client defines.
struct PppoeConfig;
struct PppoeSession;

struct CableProtocol {
    static constexpr Guid kGuid = MakeGuid("AD5308BB-8507-4A42-A917-45370EDBCFFB");

    efi::Handle image;
    Status (*DeviceHandle)(CableProtocol* self, size_t* count, efi::Handle** adapters);
    Status (*Start)(CableProtocol* self, efi::Handle adapter, NetRouteInfo* route);
    Status (*Stop)(CableProtocol* self);
};

/// The members after the device-handle one belong to the PPPoE client, which fills them in when it is built in.
struct PppoeProtocol {
    static constexpr Guid kGuid = MakeGuid("22F737C9-F55B-4DAF-AC4E-D75EB60FE65A");

    efi::Handle image;
    efi::Handle installation;
    Status (*DeviceHandle)(PppoeProtocol* self, size_t* count, efi::Handle** adapters);
    Status (*Init)(PppoeProtocol* self, efi::Handle adapter, PppoeSession** session, PppoeConfig* config);
    Status (*Discovery)(PppoeProtocol* self, PppoeSession* session);
    Status (*Session)(PppoeProtocol* self, PppoeSession* session, Ipv4Address* address, Ipv4Address* dnsServer);
    Status (*Stop)(PppoeProtocol* self, PppoeSession* session);
};

struct DnsProtocol {
    static constexpr Guid kGuid = MakeGuid("523E5D4F-0EEA-44E3-9513-D15B92D20F96");

    efi::Handle image;
    efi::Handle installation;
    Status (*DeviceHandle)(DnsProtocol* self, size_t* count, efi::Handle** adapters);
    Status (*Init)(DnsProtocol* self, DnsSession** session, const Ipv4Address* subnetMask);
    Status (*Connect)(DnsProtocol* self, efi::Handle adapter, const NetRouteInfo* route, DnsSession* session);
    /// Leaves the address in the shared address set, where the HTTP client's connect finds it.
    Status (*GetIpByName)(DnsProtocol* self, DnsSession* session, const char* host);
    Status (*GetIndexIpByName)(DnsProtocol* self, DnsSession* session);
};

struct HttpProtocol {
    static constexpr Guid kGuid = MakeGuid("91B026B9-6411-4E82-8426-3AB17C27FC56");

    efi::Handle image;
    efi::Handle installation;
    HttpSession* session;
    Status (*DeviceHandle)(HttpProtocol* self, size_t* count, efi::Handle** adapters);
    /// Leaves `address` as it was when the text is no address.
    Status (*StrToIpv4)(const char16_t* text, Ipv4Address* address);
    Status (*Init)(HttpProtocol* self, HttpSession** session, const Ipv4Address* station, const Ipv4Address* mask);
    Status (*Connect)(HttpProtocol* self, efi::Handle adapter, const NetRouteInfo* route, HttpSession* session);
    Status (*GetIndex)(HttpProtocol* self, HttpSession* session, const char* host, const char* path);
    void* reserved;
    Status (*Disconnect)(HttpProtocol* self, HttpSession* session);
};

struct DownloadProtocol {
    static constexpr Guid kGuid = MakeGuid("F43B7AC1-F230-4037-B208-095D64858CB6");

    HttpSession* session;
    /// With `unzip`, the image is the archive's first entry, checked; with `copyToUsb`, every USB drive then holds it.
    Status (*DownloadFile)(DownloadProtocol* self, const char* host, const char* path, bool unzip, bool copyToUsb,
                           const uint8_t** image, size_t* size);
    Status (*GetDownloadProgress)(DownloadProtocol* self, uint64_t* total, uint64_t* received);
};

/// The tables, filled with the clients' members. The page installs and opens them.
CableProtocol& CableInterface();
PppoeProtocol& PppoeInterface();
DnsProtocol& DnsInterface();
HttpProtocol& HttpInterface();
DownloadProtocol& DownloadInterface();

/// Written by the page (the DNS server and station address) and by the resolver (the update server).
NetAddressSet& NetAddresses();

/// What the index said, once GetIndex has succeeded on the session.
const UpdateIndex& IndexOf(const HttpSession& session);

/// The largest image or archive that a download holds.
inline constexpr size_t kLargestDownload = 64 << 20;

/// Ends the sessions' connections and frees them, with the routes that the cable's Start handed out.
void CloseNetworkSessions();

}  // namespace ovani::net
