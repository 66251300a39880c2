#include "update/net/http_client.h"

#include "platform/base/debug.h"
#include "platform/base/scope.h"
#include "update/net/http_message.h"

namespace ovani::net {
namespace {

constexpr size_t kSegmentSize = 4096;
constexpr unsigned kOk = 200;

}  // namespace

Status HttpClient::Connect(const TcpPeer& server) {
    DebugPrint("HTTP Connect\n");
    server_ = server;
    return connection_.Connect(server_);
}

void HttpClient::Disconnect() {
    DebugPrint("HTTP Disconnect\n");
    connection_.Close();
}

Status HttpClient::SendRequest(std::string_view request, bool& reopened) {
    if (!connection_.IsOpen()) {
        if (const Status status = connection_.Connect(server_, &cancelled_); Failed(status)) return status;
        reopened = true;
    }
    return connection_.Send(AsBytes(request.data(), request.size()), kIdleMilliseconds, &cancelled_);
}

/// The bytes that have come, unless the user cancelled or the time that the answer may take is up.
Status HttpClient::ReceiveSome(MutableByteSpan buffer, size_t& count, Event& deadline) {
    count = 0;
    if (deadline.Check()) {
        DebugPrint("HTTP answer too slow\n");
        return Status::Timeout;
    }
    return connection_.Receive(buffer, count, kIdleMilliseconds, &cancelled_);
}

Status HttpClient::ReceiveHead(Bytes& received, size_t& headSize) {
    received.clear();
    Event deadline = Event::After(kHeadMilliseconds);
    if (!deadline) return Status::OutOfResources;
    for (;;) {
        const size_t held = received.size();
        received.resize(std::min(held + kSegmentSize, kLongestHead));
        size_t count = 0;
        const Status status = ReceiveSome(MutableByteSpan(received).subspan(held), count, deadline);
        received.resize(held + count);
        if (Failed(status)) return status;
        if (const auto end = FindHeadEnd(received)) {
            headSize = *end;
            return Status::Success;
        }
        if (received.size() >= kLongestHead) return kHttpProtocolFailure;
    }
}

Status HttpClient::ReceiveBody(Bytes& body, ByteSpan alreadyReceived) {
    size_t held = CopyBytes(body, alreadyReceived);
    received_ = held;
    Event deadline = Event::After(kHeadMilliseconds + body.size() / kSlowestBytesPerSecond * 1000);
    if (!deadline) return Status::OutOfResources;
    while (held < body.size()) {
        size_t count = 0;
        const Status status = ReceiveSome(MutableByteSpan(body).subspan(held), count, deadline);
        if (Failed(status)) return status;
        held += count;
        received_ = held;
    }
    return Status::Success;
}

Status HttpClient::Exchange(std::string_view request, size_t largest, Bytes& body, bool& reopened) {
    if (const Status status = SendRequest(request, reopened); Failed(status)) return status;
    Bytes received;
    size_t headSize = 0;
    if (const Status status = ReceiveHead(received, headSize); Failed(status)) return status;

    const std::string_view headText(reinterpret_cast<const char*>(received.data()), headSize);
    const auto head = ParseHttpHead(headText);
    if (!head || head->status != kOk) {
        DebugPrint("HTTP response code %d\n", head ? head->status : 0);
        return kHttpProtocolFailure;
    }
    if (!head->contentLength || head->chunked) {
        DebugPrint("HTTP answer without a length\n");
        return kHttpProtocolFailure;
    }
    if (!head->contentEncoding.empty()) {
        DebugPrint("HTTP answer in the content coding %a, which is not decoded\n", head->contentEncoding);
        return kHttpProtocolFailure;
    }
    DebugPrint("MediaDataSize = %d\n", *head->contentLength);
    if (*head->contentLength > largest) return Status::BadBufferSize;
    const ByteSpan early = ByteSpan(received).subspan(headSize);
    if (early.size() > *head->contentLength) return kHttpProtocolFailure;

    body.assign(*head->contentLength, 0);
    total_ = body.size();
    if (const Status status = ReceiveBody(body, early); Failed(status)) return status;
    if (head->closes) connection_.Close();
    return Status::Success;
}

Status HttpClient::Get(std::string_view host, std::string_view path, size_t largest, Bytes& body) {
    DebugPrint("HTTP ReceiveFile1\n");
    const auto request = BuildGetRequest(host, path);
    if (!request) {
        DebugPrint("HTTP_GET cmd fail\n");
        return Status::InvalidParameter;
    }
    ScopeExit idle([this] {
        total_ = 0;
        received_ = 0;
        cancelled_ = false;
    });
    bool reopened = !connection_.IsOpen();
    Status status = Exchange(*request, largest, body, reopened);
    // A kept-alive connection that the server closed meanwhile fails at once: one more try on a fresh one.
    if (!reopened && (status == Status::ConnectionFin || status == Status::ConnectionReset) && received_ == 0) {
        connection_.Reset();
        status = Exchange(*request, largest, body, reopened);
    }
    if (Failed(status)) {
        if (status == Status::Aborted && cancelled_) DebugPrint("HTTP download cancelled\n");
        body.clear();
        connection_.Reset();
    }
    DebugPrint("ReceiveFile fin, Status = %r\n", status);
    return status;
}

}  // namespace ovani::net
