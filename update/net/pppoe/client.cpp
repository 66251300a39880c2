#include "update/net/pppoe/client.h"

#include <mbedtls/md5.h>

#include <algorithm>

#include "platform/base/debug.h"
#include "platform/base/strings.h"
#include "update/net/random.h"

namespace ovani::net::pppoe {

namespace {

enum AuthCode : uint8_t {
    kAuthenticateRequest = 1,
    kAuthenticateAck = 2,
    kAuthenticateNak = 3,
    kChallenge = 1,
    kResponse = 2,
    kSuccess = 3,
    kFailure = 4,
};

constexpr size_t kMd5Size = 16;
constexpr size_t kLoggedPayloadBytes = 30;

bool IsAuthentication(uint16_t protocol) {
    return protocol == static_cast<uint16_t>(Protocol::Pap) || protocol == static_cast<uint16_t>(Protocol::Chap);
}

void LogFrame(const char* direction, const Frame& frame) {
    DebugPrint("%a: Protocol Type=%x, VersionType=%x, code=%02x, Session ID=%04x, Length=%04x\n", direction,
               frame.etherType, kVersionType, static_cast<int>(frame.code), frame.sessionId, frame.payload.size());
    const auto ppp = ReadPppPacket(frame.payload);
    if (frame.etherType == kSessionEtherType && ppp && IsAuthentication(ppp->protocol)) return;
    std::string bytes;
    for (size_t i = 0; i < frame.payload.size() && i < kLoggedPayloadBytes; ++i)
        bytes += Format("%02x", frame.payload[i]);
    DebugPrint("data(first 30 bytes)= %a\n", bytes);
}

/// A writer for bytes built from the login name or password: it has room for all of them from the start, so that no
/// growth frees a partial copy, and what it wrote is wiped when it goes.
class WipedWriter {
public:
    explicit WipedWriter(size_t size) { writer_.Reserve(size); }
    ~WipedWriter() {
        Bytes written = writer_.Take();
        Wipe(written);
    }
    WipedWriter(const WipedWriter&) = delete;
    WipedWriter& operator=(const WipedWriter&) = delete;

    ByteWriter& Writer() { return writer_; }
    ByteSpan View() const { return writer_.View(); }

private:
    ByteWriter writer_;
};

/// Cuts in place, overwriting what is cut off: no copy of a credential is left behind.
void Cut(std::string& text) {
    if (text.size() <= Client::kMaxLoginLength) return;
    Wipe(MutableByteSpan(reinterpret_cast<uint8_t*>(text.data()) + Client::kMaxLoginLength,
                         text.size() - Client::kMaxLoginLength));
    text.resize(Client::kMaxLoginLength);
}

}  // namespace

Client::Client(FrameSink& sink, const MacAddress& own, const ClientSettings& settings)
    : sink_(sink),
      settings_(settings),
      discovery_(sink, own, settings_.serviceName),
      lcp_(*this, settings_.mru, settings_.random ? settings_.random : GetRandomFromTime),
      ipcp_(*this) {
    Cut(settings_.loginName);
    Cut(settings_.password);
}

Client::~Client() {
    Wipe(settings_.loginName);
    Wipe(settings_.password);
}

Failure Client::GetFailure() const {
    if (discovery_.HasFailed()) return Failure::Discovery;
    if (authFailure_ != Failure::None) return authFailure_;
    if (lcp_.HasFailed() || (timedOut_ && phase_ == PppPhase::Establish)) return Failure::Lcp;
    if (ipcp_.HasFailed() || lcp_.IpcpRejected() || (timedOut_ && phase_ == PppPhase::Network)) return Failure::Ipcp;
    return Failure::None;
}

void Client::StartSession() {
    if (discovery_.State() != DiscoveryState::Session) return;
    phase_ = PppPhase::Establish;
    authFailure_ = Failure::None;
    timedOut_ = false;
    sessionTicks_ = 0;
    chapAnswered_ = false;
    DebugPrint("!!PPP LCP Configure Request!!\n");
    lcp_.Open();
}

void Client::Tick() {
    discovery_.Tick();
    if (phase_ == PppPhase::Dead || phase_ == PppPhase::Up) return;
    lcp_.Tick();
    ipcp_.Tick();
    if (phase_ == PppPhase::Authenticate && lcp_.Auth() == AuthChoice::Pap && --papTicks_ == 0) SendPapRequest();
    if (GetFailure() == Failure::None && ++sessionTicks_ >= kSessionTicks) {
        DebugPrint("PPP session not up in time, phase %d\n", static_cast<int>(phase_));
        timedOut_ = true;
        if (phase_ == PppPhase::Authenticate)
            authFailure_ = lcp_.Auth() == AuthChoice::Chap ? Failure::Chap : Failure::Pap;
    }
}

void Client::Receive(ByteSpan ethernetFrame) {
    const auto frame = ReadFrame(ethernetFrame);
    if (!frame) {
        DebugPrint("Packet is Invalid\n");
        return;
    }
    LogFrame("Receive_PPPOE_Frame", *frame);
    if (frame->etherType == kDiscoveryEtherType) return discovery_.Receive(*frame);
    if (frame->etherType == kSessionEtherType) return ReceiveSession(*frame);
}

void Client::ReceiveSession(const Frame& frame) {
    DebugPrint("Receive Session Phase\n");
    if (discovery_.State() != DiscoveryState::Session) return DebugPrint("Session frame outside a session\n");
    if (frame.code != Code::Session) return DebugPrint("Session stage packet with non-0 code\n");
    if (frame.sessionId != discovery_.SessionId()) return DebugPrint("Session id is no match\n");
    if (frame.source != discovery_.Concentrator()) return DebugPrint("Packet not from expected server\n");
    if (frame.destination != discovery_.Own()) return DebugPrint("Packet is not directly for us\n");
    const auto packet = ReadPppPacket(frame.payload);
    if (!packet) return DebugPrint("Session frame without a protocol\n");
    ++sessionFrames_;
    Dispatch(*packet);
}

void Client::Dispatch(const PppPacket& packet) {
    if (packet.protocol == static_cast<uint16_t>(Protocol::Ipv4)) return;  // the board's network filter takes these
    const auto control = ReadControlPacket(packet.information);
    switch (static_cast<Protocol>(packet.protocol)) {
        case Protocol::Lcp:
        case Protocol::Pap:
        case Protocol::Chap:
        case Protocol::Ipcp:
            if (!control) return DebugPrint("PPP packet %x with a wrong length\n", packet.protocol);
            break;
        default:
            return SendProtocolReject(packet);
    }
    switch (static_cast<Protocol>(packet.protocol)) {
        case Protocol::Lcp:
            DebugPrint("PPP_LCP_Interpret\n");
            lcp_.Receive(*control);
            return AfterLcpChange();
        case Protocol::Pap:
            return ReceivePap(*control);
        case Protocol::Chap:
            return ReceiveChap(*control);
        default:
            DebugPrint("PPP NCP IP Interpret\n");
            if (phase_ != PppPhase::Network && phase_ != PppPhase::Up) return;
            ipcp_.Receive(*control);
            if (phase_ == PppPhase::Network && ipcp_.IsOpened()) {
                DebugPrint("IPCP Current State = OPENED\n");
                phase_ = PppPhase::Up;
            }
    }
}

void Client::SendProtocolReject(const PppPacket& packet) {
    if (!lcp_.IsOpened()) return;  // only an open link may reject a protocol
    DebugPrint("Protocol-Reject of %x\n", packet.protocol);
    ByteWriter data;
    data.U16BigEndian(packet.protocol);
    // The peer's MRU bounds what goes back; a peer that names a tiny MRU gets the protocol number alone.
    const size_t mru = std::min<size_t>(lcp_.PeerMru(), Lcp::kDefaultMru);
    const size_t room = mru > kControlHeaderSize + 2 ? mru - kControlHeaderSize - 2 : 0;
    data.Append(packet.information.first(std::min(room, packet.information.size())));
    SendControl(Protocol::Lcp,
                BuildControlPacket(static_cast<uint8_t>(ControlCode::ProtocolReject), NextIdentifier(), data.View()));
}

void Client::AfterLcpChange() {
    if (phase_ != PppPhase::Establish || !lcp_.IsOpened()) return;
    phase_ = PppPhase::Authenticate;
    switch (lcp_.Auth()) {
        case AuthChoice::Pap:
            DebugPrint("!!PPP PAP Configure Request!!\n");
            papRequestsLeft_ = kMaxAuthenticate;
            return SendPapRequest();
        case AuthChoice::Chap:
            DebugPrint("!!PPP CHAP Configure Request!!\n");
            return;
        case AuthChoice::None:
            return Authenticated();
    }
}

void Client::SendPapRequest() {
    if (papRequestsLeft_ == 0) {
        DebugPrint("PAP_FAIL\n");
        authFailure_ = Failure::Pap;
        return;
    }
    --papRequestsLeft_;
    papTicks_ = Negotiation::kRestartTicks;
    papIdentifier_ = NextIdentifier();
    DebugPrint("PAP Send Authentication\n");
    const std::string& name = settings_.loginName;
    const std::string& password = settings_.password;
    WipedWriter data(2 + name.size() + password.size());
    data.Writer().U8(static_cast<uint8_t>(name.size())).Append(BytesOfElements(name));
    data.Writer().U8(static_cast<uint8_t>(password.size())).Append(BytesOfElements(password));
    Bytes packet = BuildControlPacket(kAuthenticateRequest, papIdentifier_, data.View());
    SendControl(Protocol::Pap, packet);
    Wipe(packet);
}

void Client::ReceivePap(const ControlPacket& packet) {
    DebugPrint("PPP_PAP_Interpret\n");
    const bool awaited = phase_ == PppPhase::Authenticate && lcp_.Auth() == AuthChoice::Pap &&
                         packet.identifier == papIdentifier_ && authFailure_ == Failure::None;
    if (!awaited) return;
    if (packet.code == kAuthenticateAck) {
        DebugPrint("Authentication Success\n");
        return Authenticated();
    }
    if (packet.code == kAuthenticateNak) {
        DebugPrint("PAP_FAIL\n");
        authFailure_ = Failure::Pap;
    }
}

void Client::ReceiveChap(const ControlPacket& packet) {
    DebugPrint("PPP_CHAP_Interpret\n");
    const bool chapLink = lcp_.IsOpened() && lcp_.Auth() == AuthChoice::Chap && phase_ != PppPhase::Establish;
    if (!chapLink || authFailure_ != Failure::None) return;
    if (packet.code == kChallenge) {
        ByteReader reader(packet.data);
        const uint8_t valueSize = reader.U8();
        const ByteSpan value = reader.Bytes(valueSize);
        if (reader.Overran() || valueSize == 0) return DebugPrint("CHAP Challenge with a wrong length\n");
        WipedWriter hashed(1 + settings_.password.size() + value.size());
        hashed.Writer().U8(packet.identifier).Append(BytesOfElements(settings_.password)).Append(value);
        uint8_t digest[kMd5Size];
        mbedtls_md5(hashed.View().data(), hashed.View().size(), digest);
        WipedWriter response(1 + kMd5Size + settings_.loginName.size());
        response.Writer().U8(kMd5Size).Append(digest).Append(BytesOfElements(settings_.loginName));
        Wipe(digest);
        chapIdentifier_ = packet.identifier;
        chapAnswered_ = true;
        Bytes answer = BuildControlPacket(kResponse, packet.identifier, response.View());
        SendControl(Protocol::Chap, answer);
        Wipe(answer);
        return;
    }
    if (!chapAnswered_ || packet.identifier != chapIdentifier_ || phase_ != PppPhase::Authenticate) return;
    if (packet.code == kSuccess) return Authenticated();
    if (packet.code == kFailure) {
        DebugPrint("CHAP_FAIL\n");
        authFailure_ = Failure::Chap;
    }
}

void Client::Authenticated() {
    phase_ = PppPhase::Network;
    DebugPrint("!!PPP IPCP Configure Request!!\n");
    ipcp_.Open();
}

void Client::SendControl(Protocol protocol, ByteSpan packet) { SendFrame(static_cast<uint16_t>(protocol), packet); }

void Client::SendFrame(uint16_t protocol, ByteSpan information) const {
    // Authentication packets carry the account; at these sizes every frame may as well be wiped alike.
    WipedWriter payload(sizeof protocol + information.size());
    payload.Writer().U16BigEndian(protocol).Append(information);
    Bytes frame = BuildFrame(discovery_.Concentrator(), discovery_.Own(), kSessionEtherType, Code::Session,
                             discovery_.SessionId(), payload.View());
    if (const auto sent = ReadFrame(frame)) LogFrame("PPPOE_Send_Frame", *sent);
    sink_.SendFrame(frame);
    Wipe(frame);
}

Bytes Client::WrapIpv4(ByteSpan packet) const {
    ByteWriter payload;
    payload.U16BigEndian(static_cast<uint16_t>(Protocol::Ipv4)).Append(packet);
    return BuildFrame(discovery_.Concentrator(), discovery_.Own(), kSessionEtherType, Code::Session,
                      discovery_.SessionId(), payload.View());
}

}  // namespace ovani::net::pppoe
