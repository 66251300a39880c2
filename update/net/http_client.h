// The update's HTTP client: plain GETs over one kept-alive connection to the update server, each body received
// straight into one buffer of the announced size. A connection that the server has closed is opened again.
#pragma once

#include <string_view>

#include "include/protocols/update_network.h"
#include "update/net/tcp_connection.h"

namespace ovani::net {

/// What the HTTP layer gives for a protocol failure (a status other than 200, a head it can't use). Callers treat it
/// as failure.
inline constexpr Status kHttpProtocolFailure = HttpProtocol::kFailure;

struct DownloadProgress {
    /// The announced length; 0 while no download runs.
    uint64_t total = 0;
    uint64_t received = 0;
};

class HttpClient {
public:
    /// No byte for this long ends a request with Timeout.
    static constexpr uint64_t kIdleMilliseconds = 10'000;
    /// The head must have come by then, and the body by as long again and a second for each
    /// `kSlowestBytesPerSecond` of it: a server that sends a byte now and then still ends in Timeout.
    static constexpr uint64_t kHeadMilliseconds = 30'000;
    static constexpr uint64_t kSlowestBytesPerSecond = 16 << 10;

    [[nodiscard]] Status Connect(const TcpPeer& server);
    /// The body of a 200 answer. A longer announced body than `largest` gives BadBufferSize before any of it is
    /// taken, a server that closes before the end ConnectionFin, a stall or a slow body Timeout, `Cancel` Aborted,
    /// anything else that is wrong (a content coding as well) kHttpProtocolFailure.
    [[nodiscard]] Status Get(std::string_view host, std::string_view path, size_t largest, Bytes& body);
    void Disconnect();
    /// Ends the running `Get` with Aborted, whether it connects, sends or waits for the answer; may be called from a
    /// notify function.
    void Cancel() { cancelled_ = true; }

    /// For a progress display: may be called from a timer's notify function while `Get` runs.
    DownloadProgress Progress() const { return {total_, received_}; }
    bool IsConnected() const { return connection_.IsOpen(); }

private:
    Status SendRequest(std::string_view request, bool& reopened);
    Status ReceiveSome(MutableByteSpan buffer, size_t& count, Event& deadline);
    Status ReceiveHead(Bytes& received, size_t& headSize);
    Status ReceiveBody(Bytes& body, ByteSpan alreadyReceived);
    Status Exchange(std::string_view request, size_t largest, Bytes& body, bool& reopened);

    TcpPeer server_;
    TcpConnection connection_;
    volatile uint64_t total_ = 0;
    volatile uint64_t received_ = 0;
    volatile bool cancelled_ = false;
};

}  // namespace ovani::net
