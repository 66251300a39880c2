// An access concentrator and PPP server in a test: it reads what the client sent and answers as a script says,
// through the same wire helpers that the client uses.
#pragma once

#include <vector>

#include "update/net/pppoe/client.h"

namespace ovani::net::pppoe::testing {

inline constexpr MacAddress kOwnMac{0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
inline constexpr MacAddress kAcMac{0x02, 0x00, 0x00, 0xAC, 0x00, 0x01};
inline constexpr uint16_t kSessionId = 0x1234;
inline constexpr uint32_t kOwnMagic = 0x1A2B3C4D;

uint32_t FixedRandom();

struct SentFrame {
    Bytes bytes;
    Frame frame;
};

class Recorder final : public FrameSink {
public:
    void SendFrame(ByteSpan frame) override;
    std::vector<SentFrame> frames;
};

struct SentControl {
    uint16_t protocol;
    uint8_t code;
    uint8_t identifier;
    Bytes data;
};

class ScriptedPeer {
public:
    explicit ScriptedPeer(ClientSettings settings = {.loginName = "user@isp", .password = "secret"});

    Client client;
    Recorder wire;

    /// A PADO that answers the last PADI, with `extraTags` after the usual ones.
    void Offer(ByteSpan extraTags = {});
    /// Discovery up to an accepted PADS.
    void GrantSession();
    /// LCP opened, with `auth` asked for in the peer's request.
    void OpenLcp(Bytes peerOptions);
    /// Discovery, LCP with PAP and its Ack: the client is in the network phase.
    void ReachNetwork();

    void SendDiscovery(Code code, uint16_t sessionId, ByteSpan tags, const MacAddress& from = kAcMac);
    void SendPpp(uint16_t protocol, ByteSpan information, uint16_t sessionId = kSessionId,
                 const MacAddress& from = kAcMac);
    void SendControl(Protocol protocol, uint8_t code, uint8_t identifier, ByteSpan data);
    void Ticks(uint32_t count);

    /// The session frames sent so far, of `protocol`, parsed.
    std::vector<SentControl> Sent(Protocol protocol) const;
    std::optional<SentControl> LastSent(Protocol protocol) const;
    const Frame& LastFrame() const { return wire.frames.back().frame; }
    size_t Count(Code code) const;
    /// The Host-Uniq of the last discovery frame sent.
    Bytes LastHostUniq() const;
};

Bytes Options(std::initializer_list<std::pair<uint8_t, Bytes>> options);
Bytes Tags(std::initializer_list<std::pair<TagType, Bytes>> tags);
Bytes Text(std::string_view text);

}  // namespace ovani::net::pppoe::testing
