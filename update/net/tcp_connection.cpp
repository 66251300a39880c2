#include "update/net/tcp_connection.h"

#include "platform/base/debug.h"

namespace ovani::net {
namespace {

constexpr uint8_t kTimeToLive = 128;
constexpr uint32_t kBufferSize = 0xFFFF;

efi::Tcp4Options UpdateOptions() {
    return {.receiveBufferSize = kBufferSize,
            .sendBufferSize = kBufferSize,
            .maxSynBacklog = 5,
            .connectionTimeout = 15,
            .dataRetries = 12,
            .finTimeout = 2,
            .timeWaitTimeout = 1,
            .keepAliveProbes = 6,
            .keepAliveTime = 7200,
            .keepAliveInterval = 30,
            .enableNagle = true};
}

}  // namespace

Status TcpConnection::Connect(const TcpPeer& peer, const volatile bool* stop) {
    Reset();
    if (!peer.adapter) return Status::Aborted;
    if (const Status status = tcp_.Create(peer.adapter, "Tcp"); Failed(status)) {
        DebugPrint("Open Tcp4 Protocol Fail\n");
        return status;
    }
    connectEvent_ = Event::Notifying([this] { connected_.done = true; });
    transmitEvent_ = Event::Notifying([this] { transmitted_.done = true; });
    receiveEvent_ = Event::Notifying([this] { received_.done = true; });
    closeEvent_ = Event::Notifying([this] { closed_.done = true; });
    if (!connectEvent_ || !transmitEvent_ || !receiveEvent_ || !closeEvent_) {
        DebugPrint("InitializeInstanceData() error, close events\n");
        Reset();
        return Status::OutOfResources;
    }
    connectToken_.event = connectEvent_.Get();
    transmitToken_.completion.event = transmitEvent_.Get();
    receiveToken_.completion.event = receiveEvent_.Get();
    closeToken_.completion.event = closeEvent_.Get();

    if (const Status status = Configure(peer); Failed(status)) {
        Reset();
        return status;
    }
    DebugPrint("TCP Connect\n");
    connected_.Clear();
    connectToken_.status = Status::NotReady;
    if (const Status status = tcp_->Connect(tcp_.Get(), &connectToken_); Failed(status)) {
        DebugPrint("Connect to Server Fail\n");
        Reset();
        return status;
    }
    const Status status = Await(connected_, connectToken_, kConnectMilliseconds, stop);
    if (Failed(status)) {
        DebugPrint("Connect to Flag Fail=%r\n", status);
        Reset();
        return status;
    }
    DebugPrint("HTTP Start\n");
    return Status::Success;
}

Status TcpConnection::Configure(const TcpPeer& peer) {
    options_ = UpdateOptions();
    config_ = {.typeOfService = 0,
               .timeToLive = kTimeToLive,
               .accessPoint = {.stationAddress = peer.stationAddress,
                               .subnetMask = peer.subnetMask,
                               .remoteAddress = peer.remoteAddress,
                               .remotePort = peer.remotePort,
                               .active = true},
               .options = &options_};
    const Ipv4Address& remote = peer.remoteAddress;
    DebugPrint("RemoteAddr = %d.%d.%d.%d \n", remote.octets[0], remote.octets[1], remote.octets[2], remote.octets[3]);
    DebugPrint("RemotePort = %d\n", peer.remotePort);
    if (const Status status = tcp_->Configure(tcp_.Get(), &config_); Failed(status)) {
        DebugPrint("TCP Configure Fail\n");
        return status;
    }
    return AddGatewayRoutes(tcp_.Get(), peer.routes, "TCP Add Route Fail, Status = %r\n");
}

Status TcpConnection::Await(const CompletionFlag& flag, const efi::CompletionToken& token, uint64_t milliseconds,
                            const volatile bool* stop) {
    if (const Status waited = AwaitFlag(tcp_.Get(), flag, milliseconds, stop); Failed(waited)) {
        Reset();
        return waited;
    }
    return token.status;
}

Status TcpConnection::Send(ByteSpan data, uint64_t milliseconds, const volatile bool* stop) {
    if (!tcp_) return Status::NotStarted;
    transmitData_ = {.push = true,
                     .urgent = false,
                     .dataLength = uint32_t(data.size()),
                     .fragmentCount = 1,
                     .fragment = {uint32_t(data.size()), const_cast<uint8_t*>(data.data())}};
    transmitToken_.completion.status = Status::NotReady;
    transmitToken_.transmit = &transmitData_;
    transmitted_.Clear();
    if (const Status status = tcp_->Transmit(tcp_.Get(), &transmitToken_); Failed(status)) {
        DebugPrint("GET Fail\n");
        return status;
    }
    return Await(transmitted_, transmitToken_.completion, milliseconds, stop);
}

Status TcpConnection::Receive(MutableByteSpan buffer, size_t& received, uint64_t milliseconds,
                              const volatile bool* stop) {
    received = 0;
    if (!tcp_) return Status::NotStarted;
    const uint32_t size = uint32_t(std::min<size_t>(buffer.size(), UINT32_MAX));
    receiveData_ = {.urgent = false, .dataLength = size, .fragmentCount = 1, .fragment = {size, buffer.data()}};
    receiveToken_.completion.status = Status::NotReady;
    receiveToken_.receive = &receiveData_;
    received_.Clear();
    if (const Status status = tcp_->Receive(tcp_.Get(), &receiveToken_); Failed(status)) {
        DebugPrint("HTTP Receive Fail: %r\n", status);
        return status;
    }
    const Status status = Await(received_, receiveToken_.completion, milliseconds, stop);
    if (Succeeded(status)) received = std::min<size_t>(receiveData_.dataLength, buffer.size());
    return status;
}

Status TcpConnection::Close(uint64_t milliseconds) {
    if (!tcp_) return Status::Success;
    closeToken_.completion.status = Status::NotReady;
    closeToken_.abortOnClose = false;
    closed_.Clear();
    Status status = tcp_->Close(tcp_.Get(), &closeToken_);
    if (Failed(status))
        DebugPrint("close Cmd Tcp4 fail1\n");
    else
        status = Await(closed_, closeToken_.completion, milliseconds);
    Reset();
    return status;
}

void TcpConnection::Reset() {
    if (tcp_) tcp_->Configure(tcp_.Get(), nullptr);
    tcp_.Destroy();
    connectEvent_.Close();
    transmitEvent_.Close();
    receiveEvent_.Close();
    closeEvent_.Close();
}

}  // namespace ovani::net
