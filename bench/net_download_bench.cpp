// What the HTTP client costs over a bare TCP4 receive: the same 16 MiB file fetched both ways from the test's server.
#include "build_settings.h"
#include "platform/base/debug.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"
#include "platform/hardware/hardware.h"
#include "platform/libc/image.h"
#include "platform/uefi/dhcp4.h"
#include "update/net/dhcp.h"
#include "update/net/dns_client.h"
#include "update/net/http_client.h"
#include "update/net/http_message.h"
#include "update/net/interfaces.h"

namespace ovani {
namespace {

constexpr std::string_view kPath = "/bench/16MiB.bin";
constexpr size_t kFileSize = 16 << 20;

uint64_t Ticks(const std::function<void()>& work) {
    const uint64_t start = NativeHardware().ReadTimeStampCounter();
    work();
    return NativeHardware().ReadTimeStampCounter() - start;
}

/// The first bytes that arrive after the request, until the buffer is full, with no head parsing.
Status BareReceive(const net::TcpPeer& server, const std::string& request, Bytes& buffer, size_t& total) {
    net::TcpConnection connection;
    if (const Status status = connection.Connect(server); Failed(status)) return status;
    if (const Status status = connection.Send(AsBytes(request.data(), request.size()), 10'000); Failed(status))
        return status;
    total = 0;
    while (total < buffer.size()) {
        size_t count = 0;
        const Status status = connection.Receive(MutableByteSpan(buffer).subspan(total), count, 10'000);
        if (Failed(status)) return status;
        total += count;
    }
    return Status::Success;  // the connection is reset on the way out, as quickly as the HTTP one is left open
}

}  // namespace

Status ImageMain() {
    const auto adapters = HandlesWith(efi::Dhcp4Protocol::kServiceGuid);
    net::DhcpLease lease;
    if (adapters.empty() || Failed(net::ObtainLease(adapters[0], lease))) {
        DebugPrint("bench: done\n");
        return Status::NotFound;
    }
    const std::string host = Narrow(settings::kPublicUpdateHost);
    net::DnsClient dns;
    net::Ipv4Address server{};
    const net::Ipv4Address resolver = net::ParseIpv4(Narrow(settings::kFallbackDnsServer)).value_or(net::kNoAddress);
    const std::vector<net::NetRouteEntry> routes = {{{}, {}, lease.router}};
    const net::NetRouteInfo route{lease.stationAddress, lease.subnetMask, 1,
                                  const_cast<net::NetRouteEntry*>(routes.data())};
    if (Failed(dns.Open(HandlesWith(efi::Udp4Protocol::kServiceGuid)[0], lease.stationAddress, lease.subnetMask,
                        resolver, &route)) ||
        Failed(dns.Resolve(host, server))) {
        DebugPrint("bench: done\n");
        return Status::NotFound;
    }
    const net::TcpPeer peer{HandlesWith(efi::Tcp4Protocol::kServiceGuid)[0],
                            lease.stationAddress,
                            lease.subnetMask,
                            server,
                            net::kHttpPort,
                            routes};

    const std::string request = net::BuildGetRequest(host, kPath).value();
    Bytes bare(kFileSize);  // the head comes first: all but its length of the body, which is as good a measure
    size_t bareTotal = 0;
    Status bareStatus = Status::NotStarted;
    net::HttpClient http;
    Bytes body;
    Status status = Status::NotStarted;
    // In turns, and the faster of two each, so that neither side has the cold start alone.
    uint64_t bareTicks = UINT64_MAX;
    uint64_t httpTicks = UINT64_MAX;
    for (int round = 0; round < 2; ++round) {
        bareTicks = std::min(bareTicks, Ticks([&] { bareStatus = BareReceive(peer, request, bare, bareTotal); }));
        httpTicks = std::min(httpTicks, Ticks([&] {
                                 if (Succeeded(http.Connect(peer))) status = http.Get(host, kPath, kFileSize, body);
                             }));
        http.Disconnect();
    }
    DebugPrint("net download: bare %r %u bytes, http %r %u bytes\n", bareStatus, bareTotal, status, body.size());
    const bool whole = Succeeded(bareStatus) && Succeeded(status) && body.size() == kFileSize && bareTicks > 0;
    const uint64_t hundredths = whole ? httpTicks * 100 / bareTicks : 9999;
    DebugPrint("bench: net_download_vs_bare_tcp %u.%02u 1.5\n", hundredths / 100, hundredths % 100);
    DebugPrint("bench: done\n");
    return Status::Success;
}

}  // namespace ovani
