#include "tests/update/pppoe/scripted_peer.h"

#include <gtest/gtest.h>

namespace ovani::net::pppoe::testing {

uint32_t FixedRandom() { return kOwnMagic; }

void Recorder::SendFrame(ByteSpan frame) {
    const auto parsed = ReadFrame(frame);
    ASSERT_TRUE(parsed) << "the client sent a frame that does not parse";
    frames.push_back({ToBytes(frame), {}});
    frames.back().frame = *ReadFrame(frames.back().bytes);
}

Bytes Options(std::initializer_list<std::pair<uint8_t, Bytes>> options) {
    ByteWriter writer;
    for (const auto& [type, value] : options) WriteOption(writer, type, value);
    return writer.Take();
}

Bytes Tags(std::initializer_list<std::pair<TagType, Bytes>> tags) {
    ByteWriter writer;
    for (const auto& [type, value] : tags) {
        writer.U16BigEndian(static_cast<uint16_t>(type)).U16BigEndian(static_cast<uint16_t>(value.size()));
        writer.Append(value);
    }
    return writer.Take();
}

Bytes Text(std::string_view text) { return ToBytes(BytesOfElements(text)); }

namespace {

ClientSettings WithRandom(ClientSettings settings) {
    settings.random = FixedRandom;
    return settings;
}

}  // namespace

ScriptedPeer::ScriptedPeer(ClientSettings settings) : client(wire, kOwnMac, WithRandom(std::move(settings))) {}

void ScriptedPeer::SendDiscovery(Code code, uint16_t sessionId, ByteSpan tags, const MacAddress& from) {
    client.Receive(BuildFrame(kOwnMac, from, kDiscoveryEtherType, code, sessionId, tags));
}

void ScriptedPeer::SendPpp(uint16_t protocol, ByteSpan information, uint16_t sessionId, const MacAddress& from) {
    ByteWriter payload;
    payload.U16BigEndian(protocol).Append(information);
    client.Receive(BuildFrame(kOwnMac, from, kSessionEtherType, Code::Session, sessionId, payload.View()));
}

void ScriptedPeer::SendControl(Protocol protocol, uint8_t code, uint8_t identifier, ByteSpan data) {
    SendPpp(static_cast<uint16_t>(protocol), BuildControlPacket(code, identifier, data));
}

void ScriptedPeer::Ticks(uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) client.Tick();
}

Bytes ScriptedPeer::LastHostUniq() const {
    for (auto frame = wire.frames.rbegin(); frame != wire.frames.rend(); ++frame) {
        if (frame->frame.etherType != kDiscoveryEtherType) continue;
        const auto tags = ReadTags(frame->frame.payload).value();
        for (const Tag& tag : tags) {
            if (tag.type == TagType::HostUniq) return ToBytes(tag.value);
        }
    }
    return {};
}

size_t ScriptedPeer::Count(Code code) const {
    size_t count = 0;
    for (const SentFrame& sent : wire.frames)
        count += sent.frame.etherType == kDiscoveryEtherType && sent.frame.code == code;
    return count;
}

void ScriptedPeer::Offer(ByteSpan extraTags) {
    ByteWriter tags;
    tags.Append(Tags({{TagType::ServiceName, Text("BIOS")},
                      {TagType::AcName, Text("concentrator")},
                      {TagType::HostUniq, LastHostUniq()}}));
    SendDiscovery(Code::Pado, 0, tags.Append(extraTags).View());
}

void ScriptedPeer::GrantSession() {
    client.StartDiscovery();
    Offer();
    SendDiscovery(Code::Pads, kSessionId,
                  Tags({{TagType::ServiceName, Text("BIOS")}, {TagType::HostUniq, LastHostUniq()}}));
    ASSERT_EQ(client.GetDiscovery().State(), DiscoveryState::Session);
}

void ScriptedPeer::OpenLcp(Bytes peerOptions) {
    GrantSession();
    client.StartSession();
    const auto request = LastSent(Protocol::Lcp);
    ASSERT_TRUE(request);
    SendControl(Protocol::Lcp, 1, 0x40, peerOptions);
    SendControl(Protocol::Lcp, 2, request->identifier, request->data);
    ASSERT_TRUE(client.GetLcp().IsOpened());
}

void ScriptedPeer::ReachNetwork() {
    OpenLcp(Options({{3, {0xC0, 0x23}}}));
    const auto pap = LastSent(Protocol::Pap);
    ASSERT_TRUE(pap);
    SendControl(Protocol::Pap, 2, pap->identifier, {});
    ASSERT_EQ(client.Phase(), PppPhase::Network);
}

std::vector<SentControl> ScriptedPeer::Sent(Protocol protocol) const {
    std::vector<SentControl> sent;
    for (const SentFrame& frame : wire.frames) {
        if (frame.frame.etherType != kSessionEtherType) continue;
        const auto ppp = ReadPppPacket(frame.frame.payload);
        if (!ppp || ppp->protocol != static_cast<uint16_t>(protocol)) continue;
        const auto control = ReadControlPacket(ppp->information);
        if (!control) continue;
        sent.push_back({ppp->protocol, control->code, control->identifier, ToBytes(control->data)});
    }
    return sent;
}

std::optional<SentControl> ScriptedPeer::LastSent(Protocol protocol) const {
    auto sent = Sent(protocol);
    if (sent.empty()) return std::nullopt;
    return sent.back();
}

}  // namespace ovani::net::pppoe::testing
