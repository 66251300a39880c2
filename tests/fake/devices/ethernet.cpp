#include "tests/fake/devices/ethernet.h"

#include <algorithm>

#include "platform/base/protocols.h"
#include "tests/fake/firmware.h"

namespace ovani::fake {

namespace {

constexpr size_t kHeaderSize = 14;

}  // namespace

struct EthernetAdapter::Child {
    /// What one received frame hands over, until the instance recycles it.
    struct Received {
        efi::ManagedNetworkReceiveData data{};
        Bytes frame;
        efi::Event recycle = nullptr;
    };

    explicit Child(EthernetAdapter& owner) : adapter(owner) {
        protocol.GetModeData = Thunk<&Child::GetModeData>::Member;
        protocol.Configure = Thunk<&Child::Configure>::Member;
        protocol.Transmit = Thunk<&Child::Transmit>::Member;
        protocol.Receive = Thunk<&Child::Receive>::Member;
        protocol.Cancel = Thunk<&Child::Cancel>::Member;
        protocol.Poll = Thunk<&Child::Poll>::Member;
    }

    Status GetModeData(efi::ManagedNetworkConfigData* data, efi::SimpleNetworkMode* mode) {
        if (mode) {
            *mode = {};
            mode->hardwareAddressSize = 6;
            mode->mediaHeaderSize = kHeaderSize;
            mode->maxPacketSize = 1500;
            std::copy(std::begin(adapter.mac), std::end(adapter.mac), mode->currentAddress.bytes);
            std::fill_n(mode->broadcastAddress.bytes, 6, 0xFF);
            mode->mediaPresent = true;
        }
        if (!configured) return Status::NotStarted;
        if (data) *data = config;
        return Status::Success;
    }

    Status Configure(const efi::ManagedNetworkConfigData* data) {
        if (!data) {
            Cancel(nullptr);
            configured = false;
            return Status::Success;
        }
        if (configured) return Status::AlreadyStarted;
        config = *data;
        configured = true;
        return Status::Success;
    }

    Status Transmit(efi::ManagedNetworkCompletionToken* token) {
        if (!configured) return Status::NotStarted;
        const efi::ManagedNetworkTransmitData* data = token ? token->transmitData : nullptr;
        if (!data || data->fragmentCount == 0) return Status::InvalidParameter;
        if (data->destinationAddress || data->protocolType != 0 || data->headerLength != kHeaderSize) {
            Fail("the PPPoE client builds its own Ethernet header");
        }
        Bytes frame;
        frame.reserve(size_t{data->headerLength} + data->dataLength);
        for (uint16_t i = 0; i < data->fragmentCount; ++i) {
            const ByteSpan piece = AsBytes(data->fragments[i].buffer, data->fragments[i].length);
            frame.insert(frame.end(), piece.begin(), piece.end());
        }
        if (frame.size() != data->dataLength + data->headerLength) Fail("transmit lengths do not add up");
        // Kept whole: a copy freed here would count as the client's in the tests that watch freed memory.
        adapter.sent.push_back(std::move(frame));
        const ByteSpan sent = adapter.sent.back();
        token->status = Status::Success;
        Current().boot.SignalEvent(token->event);
        if (adapter.wire) adapter.wire(sent);
        return Status::Success;
    }

    Status Receive(efi::ManagedNetworkCompletionToken* token) {
        if (!configured) return Status::NotStarted;
        if (!token || !token->event) return Status::InvalidParameter;
        if (std::find(receives.begin(), receives.end(), token) != receives.end()) return Status::AccessDenied;
        receives.push_back(token);
        return Status::Success;
    }

    Status Cancel(efi::ManagedNetworkCompletionToken* token) {
        auto taken = receives;
        if (token) {
            if (std::find(taken.begin(), taken.end(), token) == taken.end()) return Status::NotFound;
            taken = {token};
        }
        for (efi::ManagedNetworkCompletionToken* cancelled : taken) {
            std::erase(receives, cancelled);
            cancelled->status = Status::Aborted;
            cancelled->receiveData = nullptr;
            Current().boot.SignalEvent(cancelled->event);
        }
        return Status::Success;
    }

    Status Poll() {
        adapter.Poll();
        return Status::Success;
    }

    bool Takes(uint16_t etherType) const {
        return configured && (config.protocolTypeFilter == 0 || config.protocolTypeFilter == etherType);
    }

    void Hand(const Bytes& frame) {
        efi::ManagedNetworkCompletionToken* token = receives.front();
        receives.erase(receives.begin());
        Received& record = received.emplace_back();
        record.frame = frame;
        record.data.packetLength = static_cast<uint32_t>(frame.size());
        record.data.headerLength = kHeaderSize;
        record.data.addressLength = 6;
        record.data.dataLength = static_cast<uint32_t>(frame.size() - kHeaderSize);
        record.data.protocolType = static_cast<uint16_t>(frame[12] << 8 | frame[13]);
        record.data.broadcast = std::all_of(frame.begin(), frame.begin() + 6, [](uint8_t b) { return b == 0xFF; });
        record.data.mediaHeader = record.frame.data();
        record.data.destinationAddress = record.frame.data();
        record.data.sourceAddress = record.frame.data() + 6;
        record.data.packetData = record.frame.data() + kHeaderSize;
        ++adapter.unrecycled_;
        Current().boot.CreateEvent(
            efi::kEventNotifySignal, efi::Tpl::Notify,
            [](efi::Event, void* context) { --static_cast<EthernetAdapter*>(context)->unrecycled_; }, &adapter,
            &record.recycle);
        record.data.recycleEvent = record.recycle;
        token->status = Status::Success;
        token->receiveData = &record.data;
        Current().boot.SignalEvent(token->event);
    }

    EthernetAdapter& adapter;
    efi::Handle handle = nullptr;
    Bound<efi::ManagedNetworkProtocol, Child> protocol{this};
    efi::ManagedNetworkConfigData config{};
    bool configured = false;
    std::vector<efi::ManagedNetworkCompletionToken*> receives;
    std::list<Received> received;
};

EthernetAdapter::EthernetAdapter() {
    binding_.CreateChild = Thunk<&EthernetAdapter::CreateChild>::Member;
    binding_.DestroyChild = Thunk<&EthernetAdapter::DestroyChild>::Member;
    InstallProtocol(handle, efi::ManagedNetworkProtocol::kServiceGuid,
                    static_cast<efi::ServiceBindingProtocol*>(&binding_));
}

EthernetAdapter::~EthernetAdapter() {
    UninstallProtocol(handle, efi::ManagedNetworkProtocol::kServiceGuid,
                      static_cast<efi::ServiceBindingProtocol*>(&binding_));
}

size_t EthernetAdapter::ArmedReceives() const {
    size_t count = 0;
    for (const Child& child : children_) count += child.receives.size();
    return count;
}

Status EthernetAdapter::CreateChild(efi::Handle* child) {
    if (!child) return Status::InvalidParameter;
    Child& made = children_.emplace_back(*this);
    made.handle = *child;
    InstallProtocol(made.handle, efi::ManagedNetworkProtocol::kGuid,
                    static_cast<efi::ManagedNetworkProtocol*>(&made.protocol));
    *child = made.handle;
    return Status::Success;
}

Status EthernetAdapter::DestroyChild(efi::Handle child) {
    const auto found =
        std::find_if(children_.begin(), children_.end(), [&](const Child& c) { return c.handle == child; });
    if (found == children_.end()) return Status::InvalidParameter;
    found->Cancel(nullptr);
    // The instance's receive records go with it, as the platform frees them.
    for (const Child::Received& record : found->received) Current().boot.CloseEvent(record.recycle);
    UninstallProtocol(child, efi::ManagedNetworkProtocol::kGuid,
                      static_cast<efi::ManagedNetworkProtocol*>(&found->protocol));
    children_.erase(found);
    return Status::Success;
}

void EthernetAdapter::Poll() {
    if (inbox_.empty()) return;
    const Bytes frame = std::move(inbox_.front());
    inbox_.pop_front();
    if (frame.size() < kHeaderSize) return;
    const uint16_t etherType = static_cast<uint16_t>(frame[12] << 8 | frame[13]);
    for (Child& child : children_) {
        if (child.Takes(etherType) && !child.receives.empty()) return child.Hand(frame);
    }
}

}  // namespace ovani::fake
