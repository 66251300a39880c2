#include "update/net/interfaces.h"

#include <list>
#include <memory>

#include "build_settings.h"
#include "platform/base/debug.h"
#include "platform/base/pool.h"
#include "platform/base/strings.h"
#include "platform/uefi/dhcp4.h"
#include "platform/uefi/tcp4.h"
#include "platform/uefi/udp4.h"
#include "update/net/dhcp.h"
#include "update/net/dns_client.h"
#include "update/net/http_client.h"
#include "update/net/http_message.h"
#include "update/net/pppoe/connection.h"
#include "update/net/service.h"
#include "update/net/usb_copy.h"
#include "update/net/zip_entry.h"

namespace ovani::net {

class DnsSession {
public:
    DnsClient client;
    Ipv4Address stationAddress{};
    Ipv4Address subnetMask{};
    Ipv4Address server{};
};

class HttpSession {
public:
    HttpClient client;
    Ipv4Address stationAddress{};
    Ipv4Address subnetMask{};
    UpdateIndex index;
    Bytes archive;
    ZipEntry image;
};

namespace {

constexpr size_t kLargestIndex = 64 << 10;

struct Sessions {
    std::list<std::unique_ptr<DnsSession>> dns;
    std::list<std::unique_ptr<HttpSession>> http;
    NetAddressSet addresses;
};

Sessions& Open() {
    static Sessions sessions;
    return sessions;
}

template <typename Session>
bool IsOurs(const std::list<std::unique_ptr<Session>>& sessions, const Session* session) {
    for (const auto& owned : sessions)
        if (owned.get() == session) return true;
    return false;
}

std::string_view TextOf(const char* text) { return text ? std::string_view(text) : std::string_view(); }

// The cable (DHCP) interface --------------------------------------------------------------------------------------

Status CableAdapters(CableProtocol*, size_t* count, efi::Handle** adapters) {
    return LocateAdapters(efi::Dhcp4Protocol::kServiceGuid, "Locate Handle Buffer support Ip4 Config2 = %r\n", count,
                          adapters);
}

Status CableStart(CableProtocol* self, efi::Handle adapter, NetRouteInfo* route) {
    if (!self || !adapter || !route) {
        DebugPrint("Cable_Init invalid parameters!\n");
        return Status::InvalidParameter;
    }
    DhcpLease lease;
    if (const Status status = ObtainLease(adapter, lease); Failed(status)) return status;
    auto* gateway = static_cast<NetRouteEntry*>(AllocatePool(sizeof(NetRouteEntry)));
    if (!gateway) return Status::OutOfResources;
    gateway->gatewayAddress = lease.router;
    *route = {lease.stationAddress, lease.subnetMask, 1, gateway};
    return Status::Success;
}

Status CableStop(CableProtocol*) { return Status::Success; }

// The resolver's interface -----------------------------------------------------------------------------------------

Status DnsAdapters(DnsProtocol*, size_t* count, efi::Handle** adapters) {
    return LocateAdapters(efi::Udp4Protocol::kServiceGuid, "DNS : Locate Handle Buffer = %r\n", count, adapters);
}

Status DnsInit(DnsProtocol*, DnsSession** session, const Ipv4Address* subnetMask) {
    DebugPrint("DNS Init Start\n");
    if (!session || !subnetMask) return Status::InvalidParameter;
    auto& created = Open().dns.emplace_back(std::make_unique<DnsSession>());
    created->stationAddress = Open().addresses.stationAddress;
    created->server = Open().addresses.dnsServer;
    created->subnetMask = *subnetMask;
    *session = created.get();
    return Status::Success;
}

Status DnsConnect(DnsProtocol*, efi::Handle adapter, const NetRouteInfo* route, DnsSession* session) {
    if (!adapter) return Status::Aborted;
    if (!IsOurs(Open().dns, session)) return Status::InvalidParameter;
    return session->client.Open(adapter, session->stationAddress, session->subnetMask, session->server, route);
}

Status DnsGetIpByName(DnsProtocol*, DnsSession* session, const char* host) {
    if (!IsOurs(Open().dns, session) || !host) return Status::InvalidParameter;
    Ipv4Address address{};
    const Status status = session->client.Resolve(TextOf(host), address);
    if (status == Status::Success) Open().addresses.updateServer = address;
    return status;
}

Status DnsGetIndexIpByName(DnsProtocol* self, DnsSession* session) {
    return DnsGetIpByName(self, session, Narrow(settings::kUpdateIndexHost).c_str());
}

// The HTTP interface -----------------------------------------------------------------------------------------------

Status HttpAdapters(HttpProtocol*, size_t* count, efi::Handle** adapters) {
    return LocateAdapters(efi::Tcp4Protocol::kServiceGuid, "Locate Handle Buffer = %r\n", count, adapters);
}

Status HttpStrToIpv4(const char16_t* text, Ipv4Address* address) {
    if (!text || !address) return Status::InvalidParameter;
    if (const auto parsed = ParseIpv4(Narrow(ViewOf(text)))) *address = *parsed;
    return Status::Success;
}

Status HttpInit(HttpProtocol*, HttpSession** session, const Ipv4Address* station, const Ipv4Address* mask) {
    DebugPrint("HTTP Init Start\n");
    if (!session || !station || !mask) return Status::InvalidParameter;
    auto& created = Open().http.emplace_back(std::make_unique<HttpSession>());
    created->stationAddress = *station;
    created->subnetMask = *mask;
    *session = created.get();
    return Status::Success;
}

Status HttpConnect(HttpProtocol*, efi::Handle adapter, const NetRouteInfo* route, HttpSession* session) {
    if (!adapter) return Status::Aborted;
    if (!IsOurs(Open().http, session)) return Status::InvalidParameter;
    return session->client.Connect({adapter, session->stationAddress, session->subnetMask,
                                    Open().addresses.updateServer, kHttpPort, RoutesOf(route)});
}

Status HttpGetIndex(HttpProtocol*, HttpSession* session, const char* host, const char* path) {
    if (!IsOurs(Open().http, session) || !host || !path) return Status::InvalidParameter;
    Bytes body;
    const Status status = session->client.Get(TextOf(host), TextOf(path), kLargestIndex, body);
    DebugPrint("GET_Idx Status = %r\n", status);
    if (Failed(status)) return status;
    session->index = ParseUpdateIndex({reinterpret_cast<const char*>(body.data()), body.size()});
    if (const IdxEntry* newest = session->index.Newest()) {
        DebugPrint("Final (HTTPptr->IdexDataptr)->Version = %04d\n", newest->version);
        DebugPrint("Final (HTTPptr->IdexDataptr)->ROMPath = %s\n", newest->romPath);
        DebugPrint("Final (HTTPptr->IdexDataptr)->Name = %s\n", newest->name);
    }
    return status;
}

Status HttpDisconnect(HttpProtocol*, HttpSession* session) {
    if (!IsOurs(Open().http, session)) return Status::InvalidParameter;
    session->client.Disconnect();
    return Status::Success;
}

// The download interface -------------------------------------------------------------------------------------------

Status DownloadFile(DownloadProtocol* self, const char* host, const char* path, bool unzip, bool copyToUsb,
                    const uint8_t** image, size_t* size) {
    DebugPrint("Download_File\n");
    if (!self || !path || !host || !image || !size) return Status::InvalidParameter;
    HttpSession* session = self->session;
    if (!IsOurs(Open().http, session)) return Status::NotStarted;
    *image = nullptr;
    *size = 0;
    session->image = {};
    const Status status = session->client.Get(TextOf(host), TextOf(path), kLargestDownload, session->archive);
    if (Failed(status)) {
        DebugPrint("HTTP_RecieveFile Fail\n");
        return status;
    }
    DebugPrint("HTTPptr->zipRomSize = %d\n", session->archive.size());
    ByteSpan result = session->archive;
    std::u16string_view fileName = kDownloadFileName;
    if (unzip) {
        if (const Status unpacked = ExtractFirstEntry(session->archive, kLargestDownload, session->image);
            Failed(unpacked)) {
            DebugPrint("File Unzip fail, Status = %r\n", unpacked);
            return unpacked;
        }
        result = session->image.data;
        fileName = session->image.name;
        Bytes().swap(session->archive);  // an image may be as large as its archive: one of them is enough to hold
    }
    // Checked by its archive only: the page copies the image itself once the board has checked its signature. A drive
    // that fails to take it does not fail the download.
    if (copyToUsb) CopyToUsbDrives(fileName, result);
    *image = result.data();
    *size = result.size();
    return Status::Success;
}

Status GetDownloadProgress(DownloadProtocol* self, uint64_t* total, uint64_t* received) {
    if (!self || !total || !received) return Status::InvalidParameter;
    *total = *received = 0;
    if (!IsOurs(Open().http, self->session)) return Status::Success;
    const DownloadProgress progress = self->session->client.Progress();
    *total = progress.total;
    *received = progress.received;
    return Status::Success;
}

}  // namespace

CableProtocol& CableInterface() {
    static CableProtocol table{nullptr, CableAdapters, CableStart, CableStop};
    return table;
}

PppoeProtocol& PppoeInterface() {
    static PppoeProtocol table = MakePppoeProtocol(nullptr);
    return table;
}

DnsProtocol& DnsInterface() {
    static DnsProtocol table{nullptr, nullptr, DnsAdapters, DnsInit, DnsConnect, DnsGetIpByName, DnsGetIndexIpByName};
    return table;
}

HttpProtocol& HttpInterface() {
    static HttpProtocol table{nullptr,  nullptr,     nullptr,      HttpAdapters, HttpStrToIpv4,
                              HttpInit, HttpConnect, HttpGetIndex, nullptr,      HttpDisconnect};
    return table;
}

DownloadProtocol& DownloadInterface() {
    static DownloadProtocol table{nullptr, DownloadFile, GetDownloadProgress};
    return table;
}

NetAddressSet& NetAddresses() { return Open().addresses; }

const UpdateIndex& IndexOf(const HttpSession& session) { return session.index; }

std::u16string_view DownloadedFileName(const HttpSession& session) {
    return session.image.data.empty() ? kDownloadFileName : std::u16string_view(session.image.name);
}

void CancelDownload(HttpSession& session) { session.client.Cancel(); }

void CloseNetworkSessions() {
    Sessions& sessions = Open();
    for (auto& http : sessions.http) http->client.Disconnect();
    for (auto& dns : sessions.dns) dns->client.Close();
    sessions.http.clear();
    sessions.dns.clear();
    HttpInterface().session = nullptr;
    DownloadInterface().session = nullptr;
}

}  // namespace ovani::net
