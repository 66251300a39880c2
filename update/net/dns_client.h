// The resolver: one A query to one DNS server over UDP, one answer awaited.
#pragma once

#include <string_view>

#include "include/protocols/update_network.h"
#include "update/net/udp_socket.h"

namespace ovani::net {

/// What `Resolve` gives for an answer that failed a check: a value of its own, which callers treat as failure.
inline constexpr Status kDnsAnswerRejected = DnsProtocol::kBadAnswer;

class DnsClient {
public:
    static constexpr uint64_t kAnswerMilliseconds = 10'000;

    /// `server` is asked; `routes` may be null.
    [[nodiscard]] Status Open(efi::Handle adapter, Ipv4Address stationAddress, Ipv4Address subnetMask,
                              Ipv4Address server, const NetRouteInfo* routes);
    /// Success with the address, kDnsAnswerRejected, or the transport's failure (Timeout without an answer).
    [[nodiscard]] Status Resolve(std::string_view host, Ipv4Address& address);
    void Close() { socket_.Close(); }

private:
    UdpSocket socket_;
};

}  // namespace ovani::net
