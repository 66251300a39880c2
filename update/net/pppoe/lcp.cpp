#include "update/net/pppoe/lcp.h"

#include "platform/base/debug.h"

namespace ovani::net::pppoe {

namespace {

enum LcpOption : uint8_t {
    kMaximumReceiveUnit = 1,
    kAsyncControlCharacterMap = 2,
    kAuthenticationProtocol = 3,
    kMagicNumber = 5,
    kProtocolFieldCompression = 7,
    kAddressControlFieldCompression = 8,
    kFcsAlternatives = 9,
};

void WriteU16Option(ByteWriter& writer, uint8_t type, uint16_t value) {
    ByteWriter bytes;
    bytes.U16BigEndian(value);
    WriteOption(writer, type, bytes.View());
}

void WriteU32Option(ByteWriter& writer, uint8_t type, uint32_t value) {
    ByteWriter bytes;
    bytes.U32BigEndian(value);
    WriteOption(writer, type, bytes.View());
}

}  // namespace

Lcp::Lcp(ControlLink& link, uint16_t mru, Random random)
    : Negotiation(link, Protocol::Lcp, "LCP"), random_(random), mru_(mru ? mru : kDefaultMru), magic_(FreshMagic()) {}

uint32_t Lcp::FreshMagic() {
    // Zero means no magic number: it would turn loop detection off.
    uint32_t value = random_();
    return value ? value : 1;
}

Bytes Lcp::RequestOptions() {
    ByteWriter options;
    if (sendMru_) WriteU16Option(options, kMaximumReceiveUnit, mru_);
    if (magic_ != 0) WriteU32Option(options, kMagicNumber, magic_);
    return options.Take();
}

Verdict Lcp::CheckRequest(std::span<const ConfigOption> options) {
    ByteWriter nak;
    ByteWriter reject;
    pendingAuth_ = AuthChoice::None;
    for (const ConfigOption& option : options) {
        switch (option.type) {
            case kMaximumReceiveUnit:
                if (option.value.size() != 2) {
                    WriteOption(reject, option.type, option.value);
                    break;
                }
                peerMru_ = BigEndian16(option.value);
                break;
            case kAuthenticationProtocol: {
                const uint16_t protocol = BigEndian16(option.value);
                if (protocol == static_cast<uint16_t>(Protocol::Pap) && option.value.size() == 2) {
                    DebugPrint("PPP_PAP_PROTOCOL\n");
                    pendingAuth_ = AuthChoice::Pap;
                } else if (protocol == static_cast<uint16_t>(Protocol::Chap) && option.value.size() == 3 &&
                           option.value[2] == kChapMd5) {
                    DebugPrint("PPP_CHAP_PROTOCOL\n");
                    pendingAuth_ = AuthChoice::Chap;
                } else if (protocol == static_cast<uint16_t>(Protocol::Chap)) {
                    // Only the MD5 algorithm is answered: suggest it.
                    const uint8_t md5[] = {0xC2, 0x23, kChapMd5};
                    WriteOption(nak, option.type, md5);
                } else {
                    WriteU16Option(nak, option.type, static_cast<uint16_t>(Protocol::Pap));
                }
                break;
            }
            case kMagicNumber:
                if (option.value.size() != 4) {
                    WriteOption(reject, option.type, option.value);
                } else if (BigEndian32(option.value) == magic_) {
                    // The same number on both ends: perhaps a loop, so the peer is asked to draw another.
                    WriteU32Option(nak, option.type, FreshMagic());
                }
                break;
            case kAsyncControlCharacterMap:
            case kProtocolFieldCompression:
            case kAddressControlFieldCompression:
            case kFcsAlternatives:
                break;
            default:
                WriteOption(reject, option.type, option.value);
        }
    }
    // A Reject goes first: the peer must drop those options before a suggestion for the others can help.
    if (reject.Size() != 0) return {ControlCode::ConfigureReject, reject.Take()};
    if (nak.Size() != 0) return {ControlCode::ConfigureNak, nak.Take()};
    return {};
}

void Lcp::TakeAckedRequest() { auth_ = pendingAuth_; }

void Lcp::TakeNak(std::span<const ConfigOption> options) {
    for (const ConfigOption& option : options) {
        if (option.type == kMagicNumber && option.value.size() == 4 && BigEndian32(option.value) == magic_) {
            magic_ = FreshMagic();
        } else if (option.type == kMaximumReceiveUnit && option.value.size() == 2) {
            const uint16_t suggested = BigEndian16(option.value);
            if (suggested >= 576 && suggested <= kDefaultMru) mru_ = suggested;
        }
    }
}

bool Lcp::TakeReject(std::span<const ConfigOption> options) {
    for (const ConfigOption& option : options) {
        if (option.type == kMaximumReceiveUnit) sendMru_ = false;
        if (option.type == kMagicNumber) magic_ = 0;
    }
    return true;
}

bool Lcp::ReceiveOther(const ControlPacket& packet) {
    switch (static_cast<ControlCode>(packet.code)) {
        case ControlCode::ProtocolReject:
            if (BigEndian16(packet.data) == static_cast<uint16_t>(Protocol::Ipcp)) ipcpRejected_ = true;
            return true;
        case ControlCode::EchoRequest: {
            if (State() < PppState::ReqSent) return true;
            if (packet.data.size() < 4) {
                CountDiscard();
                return true;
            }
            if (magic_ != 0 && BigEndian32(packet.data) == magic_) {
                DebugPrint("LCP Echo-Request with our own magic number: a loop\n");
                return true;
            }
            DebugPrint("LCP Send Echo Reply\n");
            ByteWriter reply;
            reply.U32BigEndian(magic_).Append(packet.data.subspan(4));
            Send(ControlCode::EchoReply, packet.identifier, reply.View());
            return true;
        }
        case ControlCode::EchoReply:
        case ControlCode::DiscardRequest:
            CountDiscard();
            return true;
        default:
            return false;
    }
}

}  // namespace ovani::net::pppoe
