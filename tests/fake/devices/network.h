// A network adapter with the platform's DHCP4, UDP4 and TCP4 services, and the peers behind it: a DHCP server, a DNS
// server and a web server, each scripted by the test. Tokens complete while the client polls its instance, as they
// do on the real stack; each poll costs a little time.
//
//     fake::NetworkAdapter& net = firmware.AddNetworkAdapter();
//     net.lease = fake::Lease{};                             // a DHCP server answers
//     net.dns = [](ByteSpan query) { return Answer(query); }; // else it stays silent
//     net.web = [](std::string_view request) { return fake::WebReply{.segments = {...}}; };
#pragma once

#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/bytes.h"
#include "platform/base/device_path.h"
#include "platform/uefi/dhcp4.h"
#include "platform/uefi/tcp4.h"
#include "platform/uefi/udp4.h"
#include "tests/fake/core/binding.h"

namespace ovani::fake {

struct Lease {
    efi::Ipv4Address client{{10, 0, 2, 15}};
    efi::Ipv4Address mask{{255, 255, 255, 0}};
    efi::Ipv4Address router{{10, 0, 2, 2}};
};

/// What the web server does after a request.
struct WebReply {
    /// Sent in this cut, each piece a segment of its own.
    std::vector<Bytes> segments;
    /// Then closes its side.
    bool close = false;
    /// Then sends nothing more and keeps the connection open.
    bool stall = false;
    /// Sends each segment this long after the one before it.
    uint64_t gapMilliseconds = 0;
};

/// One "HTTP/1.1 200 OK" answer with a Content-Length, in segments of at most `segment` bytes.
WebReply WebFile(ByteSpan body, size_t segment = 1460);
WebReply WebStatus(std::string_view statusLine);

class NetworkAdapter {
public:
    NetworkAdapter(DevicePath path);
    NetworkAdapter(const NetworkAdapter&) = delete;
    ~NetworkAdapter();

    efi::Handle handle = nullptr;
    const DevicePath path;

    /// Without a link nothing is sent or received.
    bool link = true;
    /// A DHCP server that offers this lease; none when empty.
    std::optional<Lease> lease;
    uint64_t dhcpMilliseconds = 300;
    /// The DNS server at `dnsAddress` port 53: a response, or none.
    efi::Ipv4Address dnsAddress{{10, 0, 2, 3}};
    std::function<std::optional<Bytes>(ByteSpan query)> dns;
    /// The web server at `webAddress` port 80. It answers each complete request head.
    efi::Ipv4Address webAddress{{10, 0, 2, 2}};
    std::function<WebReply(std::string_view request)> web;

    /// What the clients did.
    std::vector<Bytes> dnsQueries;
    std::vector<std::string> webRequests;
    unsigned connections = 0;
    std::vector<efi::Ipv4Address> routesAdded;

    /// Children that exist now, and received datagrams that the client has not given back.
    size_t LiveChildren() const { return udp_.size() + tcp_.size() + dhcp_.size(); }
    size_t UnrecycledDatagrams() const { return unrecycled_; }
    bool HoldsLease() const { return held_.has_value(); }

    void Install();

private:
    struct UdpChild;
    struct TcpChild;
    struct DhcpChild;
    template <typename Child>
    struct Binding;

    std::list<UdpChild> udp_;
    std::list<TcpChild> tcp_;
    std::list<DhcpChild> dhcp_;
    std::unique_ptr<Binding<UdpChild>> udpBinding_;
    std::unique_ptr<Binding<TcpChild>> tcpBinding_;
    std::unique_ptr<Binding<DhcpChild>> dhcpBinding_;
    /// What the platform's DHCP4 driver holds.
    std::optional<Lease> held_;
    size_t unrecycled_ = 0;
};

}  // namespace ovani::fake
