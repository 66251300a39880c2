// One UDP4 instance that talks to one peer: the resolver's transport, and that of any other client of datagrams.
#pragma once

#include "platform/base/bytes.h"
#include "platform/base/events.h"
#include "platform/uefi/udp4.h"
#include "update/net/addressing.h"
#include "update/net/service.h"
#include "update/net/waiting.h"

namespace ovani::net {

struct UdpPeer {
    Ipv4Address stationAddress;
    Ipv4Address subnetMask;
    Ipv4Address remoteAddress;
    uint16_t remotePort;
};

class UdpSocket {
public:
    UdpSocket() = default;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;
    ~UdpSocket() { Close(); }

    /// Adds the routes whose gateway is set; `routes` may be null.
    [[nodiscard]] Status Open(efi::Handle adapter, const UdpPeer& peer, const NetRouteInfo* routes);
    /// Waits until the datagram has gone; a request that times out is cancelled.
    [[nodiscard]] Status Send(ByteSpan datagram, uint64_t milliseconds);
    /// The next datagram from the peer, all its fragments, at most `largest` bytes of it. Timeout after `milliseconds`.
    [[nodiscard]] Status Receive(Bytes& datagram, size_t largest, uint64_t milliseconds);
    void Close();

    bool IsOpen() const { return bool(udp_); }

private:
    Status Await(efi::Udp4CompletionToken& token, const CompletionFlag& flag, uint64_t milliseconds);

    Instance<efi::Udp4Protocol> udp_;
    efi::Udp4ConfigData config_{};
    efi::Udp4SessionData session_{};
    efi::Udp4TransmitData transmitData_{};
    efi::Udp4CompletionToken transmitToken_{};
    efi::Udp4CompletionToken receiveToken_{};
    CompletionFlag transmitted_;
    CompletionFlag received_;
    Event transmitEvent_;
    Event receiveEvent_;
};

}  // namespace ovani::net
