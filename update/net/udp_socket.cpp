#include "update/net/udp_socket.h"

#include "platform/base/debug.h"
#include "platform/base/services.h"

namespace ovani::net {
namespace {

constexpr uint8_t kTimeToLive = 64;

}  // namespace

Status UdpSocket::Open(efi::Handle adapter, const UdpPeer& peer, const NetRouteInfo* routes) {
    Close();
    if (!adapter) return Status::Aborted;
    if (const Status status = udp_.Create(adapter, "Udp"); Failed(status)) {
        DebugPrint("Open Udp4 Protocol Fail\n");
        return status;
    }
    transmitEvent_ = Event::Notifying([this] { transmitted_.done = true; });
    receiveEvent_ = Event::Notifying([this] { received_.done = true; });
    if (!transmitEvent_ || !receiveEvent_) {
        DebugPrint("InitializeInstanceData() error, close events\n");
        Close();
        return Status::OutOfResources;
    }
    transmitToken_.completion.event = transmitEvent_.Get();
    receiveToken_.completion.event = receiveEvent_.Get();

    config_ = {.acceptBroadcast = true,
               .allowDuplicatePort = true,
               .timeToLive = kTimeToLive,
               .stationAddress = peer.stationAddress,
               .subnetMask = peer.subnetMask,
               .remoteAddress = peer.remoteAddress,
               .remotePort = peer.remotePort};
    if (const Status status = udp_->Configure(udp_.Get(), &config_); Failed(status)) {
        DebugPrint("UDP Configure Fail\n");
        Close();
        return status;
    }
    if (routes) {
        if (const Status status = AddGatewayRoutes(udp_.Get(), RoutesOf(routes), "Udp Add Route Fail, Status = %r\n");
            Failed(status)) {
            Close();
            return status;
        }
    }
    efi::Udp4ConfigData chosen{};
    if (Succeeded(udp_->GetModeData(udp_.Get(), &chosen, nullptr, nullptr, nullptr))) config_ = chosen;
    DebugPrint("DNSptr->Udp4CfgData->StationPort=%d\n", config_.stationPort);
    session_ = {peer.stationAddress, config_.stationPort, peer.remoteAddress, peer.remotePort};
    return Status::Success;
}

Status UdpSocket::Await(efi::Udp4CompletionToken& token, const CompletionFlag& flag, uint64_t milliseconds) {
    const Status waited = AwaitFlag(udp_.Get(), flag, milliseconds);
    if (Failed(waited)) {
        // The driver gives the token back at once, so that it cannot complete a later request.
        udp_->Cancel(udp_.Get(), &token);
        return waited;
    }
    return token.completion.status;
}

Status UdpSocket::Send(ByteSpan datagram, uint64_t milliseconds) {
    if (!udp_) return Status::NotStarted;
    DebugPrint("Udp4Pack->TxData.DataLength = %d\n", datagram.size());
    transmitData_ = {.session = &session_,
                     .dataLength = uint32_t(datagram.size()),
                     .fragmentCount = 1,
                     .fragment = {uint32_t(datagram.size()), const_cast<uint8_t*>(datagram.data())}};
    transmitToken_.completion.status = Status::NotReady;
    transmitToken_.transmit = &transmitData_;
    transmitted_.Clear();
    if (const Status status = udp_->Transmit(udp_.Get(), &transmitToken_); Failed(status)) return status;
    return Await(transmitToken_, transmitted_, milliseconds);
}

Status UdpSocket::Receive(Bytes& datagram, size_t largest, uint64_t milliseconds) {
    if (!udp_) return Status::NotStarted;
    DebugPrint("UDPReceive()\n");
    receiveToken_.completion.status = Status::NotReady;
    receiveToken_.received = nullptr;
    received_.Clear();
    if (const Status status = udp_->Receive(udp_.Get(), &receiveToken_); Failed(status)) {
        DebugPrint("DNSReceive failed: %r\n", status);
        return status;
    }
    const Status status = Await(receiveToken_, received_, milliseconds);
    efi::Udp4ReceiveData* data = receiveToken_.received;
    if (Failed(status) || !data) return Failed(status) ? status : Status::DeviceError;

    datagram.clear();
    const efi::Fragment* fragments = &data->firstFragment;
    for (uint32_t i = 0; i < data->fragmentCount && datagram.size() < largest; ++i) {
        const size_t take = std::min<size_t>(fragments[i].length, largest - datagram.size());
        const ByteSpan piece = AsBytes(fragments[i].buffer, take);
        datagram.insert(datagram.end(), piece.begin(), piece.end());
    }
    Boot().SignalEvent(data->recycle);
    return Status::Success;
}

void UdpSocket::Close() {
    if (udp_) udp_->Configure(udp_.Get(), nullptr);
    udp_.Destroy();
    transmitEvent_.Close();
    receiveEvent_.Close();
}

}  // namespace ovani::net
