#include "update/net/pppoe/negotiation.h"

#include <algorithm>

#include "platform/base/debug.h"

namespace ovani::net::pppoe {

void Negotiation::Open() {
    requestsLeft_ = kMaxConfigure;
    naksLeft_ = kMaxFailure;
    SetState(PppState::ReqSent);
    SendRequest();
}

void Negotiation::SendRequest() {
    if (requestsLeft_ == 0) return Stop("no answer to the Configure-Request");
    --requestsLeft_;
    request_ = RequestOptions();
    requestIdentifier_ = link_.NextIdentifier();
    restartTicks_ = kRestartTicks;
    DebugPrint("%a Send Config Req, Identifier = %d\n", name_, requestIdentifier_);
    Send(ControlCode::ConfigureRequest, requestIdentifier_, request_);
}

void Negotiation::Send(ControlCode code, uint8_t identifier, ByteSpan data) {
    link_.SendControl(protocol_, BuildControlPacket(static_cast<uint8_t>(code), identifier, data));
}

void Negotiation::Stop(const char* why) {
    DebugPrint("%a stopped: %a\n", name_, why);
    SetState(PppState::Stopped);
}

void Negotiation::SetState(PppState state) {
    if (state == state_) return;
    DebugPrint("%a CurrentState = %d\n", name_, static_cast<int>(state));
    state_ = state;
}

void Negotiation::Tick() {
    const bool waiting = state_ == PppState::ReqSent || state_ == PppState::AckRcvd || state_ == PppState::AckSent;
    if (!waiting || --restartTicks_ != 0) return;
    if (state_ == PppState::AckRcvd) SetState(PppState::ReqSent);
    SendRequest();
}

void Negotiation::Receive(const ControlPacket& packet) {
    if (state_ == PppState::Initial || state_ == PppState::Stopped) {
        ++discarded_;
        return;
    }
    switch (static_cast<ControlCode>(packet.code)) {
        case ControlCode::ConfigureRequest:
            return ReceiveRequest(packet);
        case ControlCode::ConfigureAck:
            return ReceiveAck(packet);
        case ControlCode::ConfigureNak:
        case ControlCode::ConfigureReject:
            return ReceiveNakOrReject(packet);
        case ControlCode::TerminateRequest:
        case ControlCode::TerminateAck:
            return ReceiveTerminate(packet);
        case ControlCode::CodeReject:
            // Each code that this client sends is one that every implementation must know.
            return Stop("Code-Reject");
        default:
            if (!ReceiveOther(packet)) SendCodeReject(packet);
    }
}

void Negotiation::ReceiveRequest(const ControlPacket& packet) {
    const auto options = ReadOptions(packet.data);
    if (!options) {
        DebugPrint("%a Configure-Request with malformed options\n", name_);
        ++discarded_;
        return;
    }
    if (state_ == PppState::Opened) SendRequest();
    Verdict verdict = CheckRequest(*options);
    if (verdict.reply == ControlCode::ConfigureAck) {
        Send(ControlCode::ConfigureAck, packet.identifier, packet.data);
        TakeAckedRequest();
        SetState(state_ == PppState::AckRcvd ? PppState::Opened : PppState::AckSent);
        return;
    }
    Send(verdict.reply, packet.identifier, verdict.options);
    if (state_ != PppState::AckRcvd) SetState(PppState::ReqSent);
}

bool Negotiation::AnswersOwnRequest(const ControlPacket& packet) const {
    if (packet.identifier == requestIdentifier_ && state_ != PppState::Opened) return true;
    DebugPrint("%a answer with Identifier %d ignored, awaited %d\n", name_, packet.identifier, requestIdentifier_);
    return false;
}

void Negotiation::ReceiveAck(const ControlPacket& packet) {
    if (!AnswersOwnRequest(packet) || !SameBytes(packet.data, request_)) {
        ++discarded_;
        return;
    }
    requestsLeft_ = kMaxConfigure;
    switch (state_) {
        case PppState::ReqSent:
            return SetState(PppState::AckRcvd);
        case PppState::AckSent:
            return SetState(PppState::Opened);
        default:
            // A second Ack of the same request: start again, as the peer may have restarted too.
            SetState(PppState::ReqSent);
            return SendRequest();
    }
}

void Negotiation::ReceiveNakOrReject(const ControlPacket& packet) {
    const auto options = ReadOptions(packet.data);
    if (!AnswersOwnRequest(packet) || !options) {
        ++discarded_;
        return;
    }
    if (packet.code == static_cast<uint8_t>(ControlCode::ConfigureNak)) {
        // A peer that keeps suggesting what this client cannot take would otherwise never end the exchange.
        if (naksLeft_-- == 0) return Stop("too many Configure-Naks");
        TakeNak(*options);
    } else if (!TakeReject(*options)) {
        return Stop("an option that is needed was rejected");
    }
    requestsLeft_ = kMaxConfigure;
    if (state_ == PppState::AckRcvd) SetState(PppState::ReqSent);
    SendRequest();
}

void Negotiation::ReceiveTerminate(const ControlPacket& packet) {
    if (packet.code == static_cast<uint8_t>(ControlCode::TerminateAck)) {
        if (state_ == PppState::AckRcvd) SetState(PppState::ReqSent);
        return;
    }
    Send(ControlCode::TerminateAck, packet.identifier, packet.data);
    if (state_ == PppState::Opened) return Stop("the peer ended the link");
    if (state_ == PppState::AckRcvd || state_ == PppState::AckSent) SetState(PppState::ReqSent);
}

void Negotiation::SendCodeReject(const ControlPacket& packet) {
    // The rejected packet goes back whole as far as it fits a frame of the smallest MRU that PPPoE allows.
    constexpr size_t kRoom = 1400;
    const Bytes rejected = BuildControlPacket(packet.code, packet.identifier, packet.data);
    Send(ControlCode::CodeReject, link_.NextIdentifier(), ByteSpan(rejected).first(std::min(kRoom, rejected.size())));
}

}  // namespace ovani::net::pppoe
