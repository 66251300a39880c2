// One TCP4 connection to one server, opened actively: the HTTP client's transport, and that of any other client of
// a byte stream. A request that times out resets the connection, so that no token outlives its request.
#pragma once

#include "platform/base/bytes.h"
#include "platform/base/events.h"
#include "platform/uefi/tcp4.h"
#include "update/net/addressing.h"
#include "update/net/service.h"
#include "update/net/waiting.h"

namespace ovani::net {

struct TcpPeer {
    efi::Handle adapter = nullptr;
    Ipv4Address stationAddress{};
    Ipv4Address subnetMask{};
    Ipv4Address remoteAddress{};
    uint16_t remotePort = 0;
    /// Those whose gateway is set are added.
    std::vector<NetRouteEntry> routes;
};

class TcpConnection {
public:
    static constexpr uint64_t kConnectMilliseconds = 20'000;

    TcpConnection() = default;
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;
    ~TcpConnection() { Reset(); }

    /// Every wait below ends with Aborted, and the connection reset, as soon as `stop` is set.
    [[nodiscard]] Status Connect(const TcpPeer& peer, const volatile bool* stop = nullptr);
    /// Waits until the driver has taken all of `data`.
    [[nodiscard]] Status Send(ByteSpan data, uint64_t milliseconds, const volatile bool* stop = nullptr);
    /// Some bytes into `buffer`, as many as have arrived. ConnectionFin once the server has closed its side.
    [[nodiscard]] Status Receive(MutableByteSpan buffer, size_t& received, uint64_t milliseconds,
                                 const volatile bool* stop = nullptr);
    /// Closes gracefully, and resets when the server does not answer in time.
    Status Close(uint64_t milliseconds = 2'000);
    /// Drops the connection at once.
    void Reset();

    bool IsOpen() const { return bool(tcp_); }

private:
    Status Configure(const TcpPeer& peer);
    /// The token's status once its flag is set; a time-out or a stop resets the connection.
    Status Await(const CompletionFlag& flag, const efi::CompletionToken& token, uint64_t milliseconds,
                 const volatile bool* stop = nullptr);

    Instance<efi::Tcp4Protocol> tcp_;
    efi::Tcp4Options options_{};
    efi::Tcp4ConfigData config_{};
    efi::CompletionToken connectToken_{};
    efi::Tcp4IoToken transmitToken_{};
    efi::Tcp4IoToken receiveToken_{};
    efi::Tcp4CloseToken closeToken_{};
    efi::Tcp4TransmitData transmitData_{};
    efi::Tcp4ReceiveData receiveData_{};
    CompletionFlag connected_;
    CompletionFlag transmitted_;
    CompletionFlag received_;
    CompletionFlag closed_;
    Event connectEvent_;
    Event transmitEvent_;
    Event receiveEvent_;
    Event closeEvent_;
};

}  // namespace ovani::net
