#include "board/network/pppoe_filter.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/base/debug.h"
#include "platform/base/events.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/uefi/simple_network.h"

namespace ovani::board {

namespace {

constexpr size_t kEthernetHeader = 14;
constexpr size_t kPppoeHeader = 8;  // version and type, code, session id, length, PPP protocol
constexpr uint16_t kIpv4EtherType = 0x0800;
constexpr uint16_t kArpEtherType = 0x0806;
constexpr uint16_t kArpRequest = 1;
constexpr uint16_t kArpReply = 2;
constexpr size_t kArpSize = 28;

uint16_t EtherTypeOf(ByteSpan frame) { return static_cast<uint16_t>(frame[12] << 8 | frame[13]); }

void WriteEthernet(ByteWriter& writer, const uint8_t (&destination)[6], const uint8_t (&source)[6], uint16_t type) {
    writer.Append(destination).Append(source).U16BigEndian(type);
}

uint16_t SessionIdOf(const OvaniPppoeData& session) {
    return static_cast<uint16_t>(session.sessionId[0] << 8 | session.sessionId[1]);
}

/// The IPv4 packet without any padding after it.
ByteSpan Ipv4Packet(ByteSpan payload) {
    ByteReader reader(payload);
    reader.Skip(2);
    const uint16_t total = reader.U16BigEndian();
    if (reader.Overran() || total < 20 || total > payload.size()) return payload;
    return payload.first(total);
}

OutgoingFrame AnswerArp(const OvaniPppoeData& session, ByteSpan arp) {
    ByteReader reader(arp);
    const uint16_t hardware = reader.U16BigEndian();
    const uint16_t protocol = reader.U16BigEndian();
    const uint8_t hardwareSize = reader.U8();
    const uint8_t protocolSize = reader.U8();
    const uint16_t operation = reader.U16BigEndian();
    const ByteSpan senderMac = reader.Bytes(6);
    const ByteSpan senderIp = reader.Bytes(4);
    reader.Skip(6);
    const ByteSpan targetIp = reader.Bytes(4);
    const bool request = hardware == 1 && protocol == kIpv4EtherType && hardwareSize == 6 && protocolSize == 4 &&
                         operation == kArpRequest;
    if (reader.Overran() || !request) return {OutgoingFrame::Kind::Dropped, {}};
    // A probe for an address of our own (sender 0.0.0.0) must go unanswered, or the stack would think it taken.
    if (std::all_of(senderIp.begin(), senderIp.end(), [](uint8_t octet) { return octet == 0; })) {
        return {OutgoingFrame::Kind::Dropped, {}};
    }
    ByteWriter reply;
    WriteEthernet(reply, session.ownMac, session.acMac, kArpEtherType);
    reply.U16BigEndian(1).U16BigEndian(kIpv4EtherType).U8(6).U8(4).U16BigEndian(kArpReply);
    reply.Append(session.acMac).Append(targetIp).Append(senderMac).Append(senderIp);
    return {OutgoingFrame::Kind::Answered, reply.Take()};
}

}  // namespace

OutgoingFrame FilterOutgoing(const OvaniPppoeData& session, ByteSpan frame) {
    if (!session.valid || frame.size() < kEthernetHeader) return {};
    const ByteSpan payload = frame.subspan(kEthernetHeader);
    switch (EtherTypeOf(frame)) {
        case kIpv4EtherType: {
            const ByteSpan packet = Ipv4Packet(payload);
            ByteWriter wrapped;
            WriteEthernet(wrapped, session.acMac, session.ownMac, OvaniPppoeData::kSessionEtherType);
            wrapped.U8(OvaniPppoeData::kVersionType).U8(0).Append(session.sessionId);
            wrapped.U16BigEndian(static_cast<uint16_t>(packet.size() + 2)).U16BigEndian(OvaniPppoeData::kIpv4Protocol);
            wrapped.Append(packet);
            return {OutgoingFrame::Kind::Wrapped, wrapped.Take()};
        }
        case kArpEtherType:
            return AnswerArp(session, payload.first(std::min(payload.size(), kArpSize)));
        default:
            return {};
    }
}

std::optional<Bytes> FilterIncoming(const OvaniPppoeData& session, ByteSpan frame) {
    if (!session.valid || frame.size() < kEthernetHeader + kPppoeHeader) return std::nullopt;
    if (EtherTypeOf(frame) != OvaniPppoeData::kSessionEtherType) return std::nullopt;
    if (!SameBytes(frame.subspan(6, 6), session.acMac) || !SameBytes(frame.first(6), session.ownMac))
        return std::nullopt;
    ByteReader reader(frame.subspan(kEthernetHeader));
    const uint8_t versionType = reader.U8();
    const uint8_t code = reader.U8();
    const uint16_t sessionId = reader.U16BigEndian();
    const uint16_t length = reader.U16BigEndian();
    if (versionType != OvaniPppoeData::kVersionType || code != 0 || sessionId != SessionIdOf(session)) {
        return std::nullopt;
    }
    const ByteSpan ppp = reader.Bytes(length);
    if (reader.Overran() || ppp.empty()) return std::nullopt;
    // The protocol field may come compressed to one byte.
    const size_t protocolSize = ppp[0] & 1 ? 1 : 2;
    if (ppp.size() <= protocolSize) return std::nullopt;
    const uint16_t protocol = protocolSize == 1 ? ppp[0] : static_cast<uint16_t>(ppp[0] << 8 | ppp[1]);
    if (protocol != OvaniPppoeData::kIpv4Protocol) return std::nullopt;
    ByteWriter plain;
    WriteEthernet(plain, session.ownMac, session.acMac, kIpv4EtherType);
    plain.Append(ppp.subspan(protocolSize));
    return plain.Take();
}

namespace {

/// One hooked adapter: the members replaced, the buffers sent in place of the stack's, and the answers waiting.
struct HookedAdapter {
    efi::SimpleNetworkProtocol* snp = nullptr;
    decltype(efi::SimpleNetworkProtocol::GetStatus) getStatus = nullptr;
    decltype(efi::SimpleNetworkProtocol::Transmit) transmit = nullptr;
    decltype(efi::SimpleNetworkProtocol::Receive) receive = nullptr;
    /// Ours, and the stack's that it stands for.
    std::vector<std::pair<void*, void*>> substitutes;
    /// The stack's buffers whose frames were answered here, to be reported sent.
    std::deque<void*> completed;
    std::deque<Bytes> answers;
};

std::vector<HookedAdapter>& Hooked() {
    static std::vector<HookedAdapter> adapters;
    return adapters;
}

HookedAdapter& Find(efi::SimpleNetworkProtocol* snp) {
    auto& adapters = Hooked();
    return *std::find_if(adapters.begin(), adapters.end(), [&](const HookedAdapter& a) { return a.snp == snp; });
}

const OvaniPppoeData* Session() {
    // The record stays installed once the driver has published it, so the pointer is kept.
    static const OvaniPppoeData* record = nullptr;
    if (!record) record = static_cast<const OvaniPppoeData*>(LocateProtocol(OvaniPppoeData::kGuid));
    return record && record->valid ? record : nullptr;
}

Status FilteredTransmit(efi::SimpleNetworkProtocol* self, size_t headerSize, size_t bufferSize, void* buffer,
                        efi::MacAddress* source, efi::MacAddress* destination, uint16_t* protocol) {
    HookedAdapter& adapter = Find(self);
    const OvaniPppoeData* session = Session();
    if (!session || !buffer || bufferSize < kEthernetHeader) {
        return adapter.transmit(self, headerSize, bufferSize, buffer, source, destination, protocol);
    }
    Bytes frame = ToBytes(AsBytes(buffer, bufferSize));
    if (headerSize != 0) {
        if (!destination || !protocol) return Status::InvalidParameter;
        const efi::MacAddress& from = source ? *source : self->mode->currentAddress;
        ByteWriter header;
        header.Append(ByteSpan(destination->bytes, 6)).Append(ByteSpan(from.bytes, 6)).U16BigEndian(*protocol);
        std::copy(header.View().begin(), header.View().end(), frame.begin());
    }
    OutgoingFrame outgoing = FilterOutgoing(*session, frame);
    switch (outgoing.kind) {
        case OutgoingFrame::Kind::Unchanged:
            return adapter.transmit(self, headerSize, bufferSize, buffer, source, destination, protocol);
        case OutgoingFrame::Kind::Answered:
            adapter.answers.push_back(std::move(outgoing.frame));
            [[fallthrough]];
        case OutgoingFrame::Kind::Dropped:
            adapter.completed.push_back(buffer);
            return Status::Success;
        case OutgoingFrame::Kind::Wrapped:
            break;
    }
    void* ours = AllocatePool(outgoing.frame.size());
    if (!ours) return Status::OutOfResources;
    std::memcpy(ours, outgoing.frame.data(), outgoing.frame.size());
    const Status status = adapter.transmit(self, 0, outgoing.frame.size(), ours, nullptr, nullptr, nullptr);
    if (Failed(status)) {
        FreePool(ours);
        return status;
    }
    adapter.substitutes.emplace_back(ours, buffer);
    return status;
}

Status FilteredGetStatus(efi::SimpleNetworkProtocol* self, uint32_t* interruptStatus, void** transmitBuffer) {
    HookedAdapter& adapter = Find(self);
    const Status status = adapter.getStatus(self, interruptStatus, transmitBuffer);
    if (Failed(status)) return status;
    if (interruptStatus && !adapter.answers.empty()) *interruptStatus |= efi::SimpleNetworkProtocol::kReceiveInterrupt;
    if (!transmitBuffer) return status;
    if (*transmitBuffer) {
        const auto found = std::find_if(adapter.substitutes.begin(), adapter.substitutes.end(),
                                        [&](const auto& pair) { return pair.first == *transmitBuffer; });
        if (found != adapter.substitutes.end()) {
            FreePool(found->first);
            *transmitBuffer = found->second;
            adapter.substitutes.erase(found);
        }
    } else if (!adapter.completed.empty()) {
        *transmitBuffer = adapter.completed.front();
        adapter.completed.pop_front();
    }
    return status;
}

void ReportHeader(ByteSpan frame, size_t* headerSize, efi::MacAddress* source, efi::MacAddress* destination,
                  uint16_t* protocol) {
    if (headerSize) *headerSize = kEthernetHeader;
    if (destination) std::memcpy(destination->bytes, frame.data(), 6);
    if (source) std::memcpy(source->bytes, frame.data() + 6, 6);
    if (protocol) *protocol = EtherTypeOf(frame);
}

Status FilteredReceive(efi::SimpleNetworkProtocol* self, size_t* headerSize, size_t* bufferSize, void* buffer,
                       efi::MacAddress* source, efi::MacAddress* destination, uint16_t* protocol) {
    HookedAdapter& adapter = Find(self);
    if (!adapter.answers.empty() && bufferSize && buffer) {
        const Bytes& answer = adapter.answers.front();
        if (*bufferSize < answer.size()) {
            *bufferSize = answer.size();
            return Status::BufferTooSmall;
        }
        std::memcpy(buffer, answer.data(), answer.size());
        *bufferSize = answer.size();
        ReportHeader(answer, headerSize, source, destination, protocol);
        adapter.answers.pop_front();
        return Status::Success;
    }
    const Status status = adapter.receive(self, headerSize, bufferSize, buffer, source, destination, protocol);
    const OvaniPppoeData* session = Session();
    if (Failed(status) || !session || !bufferSize || !buffer) return status;
    const auto plain = FilterIncoming(*session, AsBytes(buffer, *bufferSize));
    if (!plain) return status;
    // The plain frame is shorter than the session frame, so it fits where that was.
    std::memcpy(buffer, plain->data(), plain->size());
    *bufferSize = plain->size();
    ReportHeader(*plain, headerSize, source, destination, protocol);
    return status;
}

}  // namespace

void InstallPppoeFilter() {
    RaisedTpl notify(efi::Tpl::Notify);
    for (const efi::Handle handle : HandlesWith<efi::SimpleNetworkProtocol>()) {
        auto* snp = ProtocolOn<efi::SimpleNetworkProtocol>(handle);
        const bool hooked = std::any_of(Hooked().begin(), Hooked().end(), [&](const auto& a) { return a.snp == snp; });
        if (!snp || hooked) continue;
        Hooked().push_back(
            {.snp = snp, .getStatus = snp->GetStatus, .transmit = snp->Transmit, .receive = snp->Receive});
        snp->GetStatus = FilteredGetStatus;
        snp->Transmit = FilteredTransmit;
        snp->Receive = FilteredReceive;
        DebugPrint("board: PPPoE filter on a network adapter\n");
    }
}

}  // namespace ovani::board
