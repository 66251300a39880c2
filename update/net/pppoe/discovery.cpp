#include "update/net/pppoe/discovery.h"

#include "platform/base/debug.h"

namespace ovani::net::pppoe {

namespace {

bool IsErrorTag(TagType type) {
    return type == TagType::ServiceNameError || type == TagType::AcSystemError || type == TagType::GenericError;
}

std::string_view AsText(ByteSpan value) { return {reinterpret_cast<const char*>(value.data()), value.size()}; }

}  // namespace

void Discovery::Start() {
    state_ = DiscoveryState::PadiSent;
    failed_ = false;
    retries_ = 0;
    acName_.clear();
    acCookie_.clear();
    haveAcName_ = false;
    SendPadi();
}

void Discovery::SendDiscovery(const MacAddress& destination, Code code, uint16_t sessionId, ByteSpan tags) {
    sink_.SendFrame(BuildFrame(destination, own_, kDiscoveryEtherType, code, sessionId, tags));
}

void Discovery::SendPadi() {
    DebugPrint("PPPOE PADI\n");
    ++hostUniq_;
    TagWriter tags;
    (void)tags.Add(TagType::ServiceName, BytesOfElements(serviceName_));
    (void)tags.Add(TagType::HostUniq, BytesOf(hostUniq_));
    SendDiscovery(kBroadcast, Code::Padi, 0, tags.View());
}

void Discovery::SendPadr() {
    DebugPrint("PPPOE PADR\n");
    ++hostUniq_;
    TagWriter tags;
    if (!serviceName_.empty()) (void)tags.Add(TagType::ServiceName, BytesOfElements(serviceName_));
    (void)tags.Add(TagType::HostUniq, BytesOf(hostUniq_));
    if (!acCookie_.empty() && !tags.Add(TagType::AcCookie, acCookie_)) DebugPrint("AC-Cookie too long, left out\n");
    SendDiscovery(concentrator_, Code::Padr, 0, tags.View());
}

void Discovery::SendPadt() {
    DebugPrint("PPPOE PADT\n");
    SendDiscovery(concentrator_, Code::Padt, sessionId_, {});
}

bool Discovery::IsOwnHostUniq(ByteSpan value) const { return SameBytes(value, BytesOf(hostUniq_)); }

void Discovery::Receive(const Frame& frame) {
    DebugPrint("Receive Discovery Session\n");
    const auto tags = ReadTags(frame.payload);
    if (!tags) {
        DebugPrint("Tags is Invalid\n");
        return;
    }
    if (frame.destination != own_) {
        DebugPrint("Discovery packet is not directly for us\n");
        return;
    }
    switch (frame.code) {
        case Code::Pado:
            if (frame.sessionId != 0) return DebugPrint("PADO with nonzero session id\n");
            if (state_ != DiscoveryState::PadiSent) return DebugPrint("State Error: %d\n", static_cast<int>(state_));
            retries_ = 0;
            return ReceivePado(frame, *tags);
        case Code::Pads:
            if (state_ != DiscoveryState::PadrSent) return DebugPrint("State Error: %d\n", static_cast<int>(state_));
            if (frame.source != concentrator_) return DebugPrint("PADS not from the chosen concentrator\n");
            retries_ = 0;
            return ReceivePads(frame, *tags);
        case Code::Padt:
            return ReceivePadt(frame);
        default:
            DebugPrint("PPPOE Debug Message: unkown packet code 0x%x\n", static_cast<int>(frame.code));
    }
}

void Discovery::ReceivePado(const Frame& frame, const std::vector<Tag>& tags) {
    DebugPrint("PPPOE Receive PADO\n");
    bool serviceMatches = false;
    bool haveHostUniq = false;
    bool hostUniqMatches = false;
    const Tag* acName = nullptr;
    const Tag* acCookie = nullptr;
    const Tag* error = nullptr;
    for (const Tag& tag : tags) {
        switch (tag.type) {
            case TagType::ServiceName:
                serviceMatches = serviceMatches || SameBytes(tag.value, BytesOfElements(serviceName_));
                break;
            case TagType::AcName:
                acName = &tag;
                break;
            case TagType::AcCookie:
                acCookie = &tag;
                break;
            case TagType::HostUniq:
                if (tag.value.size() != 4) return DebugPrint("Host-Uniq tag has wrong length: %x\n", tag.value.size());
                haveHostUniq = true;
                hostUniqMatches = IsOwnHostUniq(tag.value);
                break;
            default:
                if (IsErrorTag(tag.type)) error = &tag;
        }
    }
    if (!haveHostUniq) return DebugPrint("HaveHostUniq = 0\n");
    if (!acName) return DebugPrint("ACName == NULL\n");
    if (error) return DebugPrint("ERROR Type\n");
    if (!hostUniqMatches) return DebugPrint("HostUniq does not match PPPOEService->PPPOEHostUniq = %x\n", hostUniq_);
    if (!serviceMatches) return DebugPrint("CheckPassFlag = %x\n", 0);
    if (haveAcName_ && !SameBytes(acName->value, acName_)) {
        DebugPrint("ConfigData->ACName is %a\n", AsText(acName_));
        DebugPrint("Received ACName is %a\n", AsText(acName->value));
        return DebugPrint("AC Name different with earlier record\n");
    }
    acName_ = ToBytes(acName->value);
    haveAcName_ = true;
    acCookie_ = acCookie ? ToBytes(acCookie->value) : Bytes{};
    concentrator_ = frame.source;
    state_ = DiscoveryState::PadrSent;
    retries_ = 0;
    SendPadr();
}

void Discovery::ReceivePads(const Frame& frame, const std::vector<Tag>& tags) {
    DebugPrint("PPPOE Receive PADS\n");
    const Tag* service = nullptr;
    const Tag* hostUniq = nullptr;
    const Tag* error = nullptr;
    for (const Tag& tag : tags) {
        if (tag.type == TagType::ServiceName) {
            DebugPrint("ServiceName = %a\n", AsText(tag.value));
            if (service) DebugPrint("more than one service name received\n");
            service = &tag;
        } else if (tag.type == TagType::HostUniq) {
            if (tag.value.size() != 4) return DebugPrint("Host-Uniq tag has wrong length: %d\n", tag.value.size());
            hostUniq = &tag;
        } else if (IsErrorTag(tag.type)) {
            error = &tag;
        }
    }
    if (!hostUniq || !service) return;
    if (!IsOwnHostUniq(hostUniq->value)) return DebugPrint("wrong Host-Uniq: 0x%x\n", BigEndian32(hostUniq->value));
    if (error) return DebugPrint("ErrorType: %a\n", TagName(error->type));
    if (frame.sessionId == 0) return DebugPrint("PADS with 0 session id\n");
    if (!serviceName_.empty() && !SameBytes(service->value, BytesOfElements(serviceName_))) {
        DebugPrint("PADS for another service\n");
        sessionId_ = frame.sessionId;
        SendPadt();
        failed_ = true;
        state_ = DiscoveryState::Idle;
        return;
    }
    sessionId_ = frame.sessionId;
    state_ = DiscoveryState::Session;
    DebugPrint("PPPOE session %04x\n", sessionId_);
}

void Discovery::ReceivePadt(const Frame& frame) {
    if (frame.sessionId == 0) return DebugPrint("PADT with 0 session id\n");
    if (state_ != DiscoveryState::Session) return DebugPrint("State Error: %d\n", static_cast<int>(state_));
    if (frame.source != concentrator_ || frame.sessionId != sessionId_) {
        return DebugPrint("PADT for another session ignored\n");
    }
    DebugPrint("PPPOEReceivePADT\n");
    retries_ = 0;
    state_ = DiscoveryState::PadtReceived;
    failed_ = true;
}

void Discovery::Terminate() {
    DebugPrint("PPPOETerminate\n");
    if (state_ == DiscoveryState::Idle) return DebugPrint("PPPOE Current State is IDLE\n");
    if (state_ == DiscoveryState::Session) SendPadt();
    state_ = DiscoveryState::Idle;
    DebugPrint("PPPOEState set to IDLE\n");
    acName_.clear();
    acCookie_.clear();
    haveAcName_ = false;
}

void Discovery::Tick() {
    const bool padi = state_ == DiscoveryState::PadiSent;
    if (!padi && state_ != DiscoveryState::PadrSent) return;
    DebugPrint(padi ? "PPPOE Debug Message:Timing State PADI\n" : "PPPOE Debug Message:Timing State PADR\n");
    if (retries_ < kRetries) {
        ++retries_;
        DebugPrint(padi ? "PPPOE Debug Message:sending PADI\n" : "PPPOE Debug Message:sending PADR\n");
        return padi ? SendPadi() : SendPadr();
    }
    DebugPrint(padi ? "PPPOE Debug Message:PADI retries exceeded\n" : "PPPOE Debug Message:PADR retries exceeded\n");
    failed_ = true;
    Terminate();
}

}  // namespace ovani::net::pppoe
