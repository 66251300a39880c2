// The bytes of PPP over Ethernet: the Ethernet and PPPoE headers, discovery tags, PPP protocol fields, control
// packets and their options. Everything here is free of firmware calls, so that it is tested and fuzzed on the host;
// every read of a received frame goes through these parsers, which check each length once.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/bytes.h"

namespace ovani::net::pppoe {

using MacAddress = std::array<uint8_t, 6>;
inline constexpr MacAddress kBroadcast{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

inline constexpr uint16_t kDiscoveryEtherType = 0x8863;
inline constexpr uint16_t kSessionEtherType = 0x8864;
inline constexpr uint8_t kVersionType = 0x11;
inline constexpr size_t kHeaderSize = 20;
/// A discovery payload never grows past this: a tag that would pass it is left out.
inline constexpr size_t kMaxDiscoveryPayload = 1484;

enum class Code : uint8_t { Session = 0x00, Pado = 0x07, Padi = 0x09, Padr = 0x19, Pads = 0x65, Padt = 0xA7 };

enum class TagType : uint16_t {
    EndOfList = 0x0000,
    ServiceName = 0x0101,
    AcName = 0x0102,
    HostUniq = 0x0103,
    AcCookie = 0x0104,
    ServiceNameError = 0x0201,
    AcSystemError = 0x0202,
    GenericError = 0x0203,
};

/// The Ethernet and PPPoE headers as they stand on the wire, multi-byte fields big-endian.
struct FrameHeader {
    uint8_t destination[6];
    uint8_t source[6];
    uint16_t etherType;
    uint8_t versionType;
    uint8_t code;
    uint16_t sessionId;
    uint16_t payloadLength;
} __attribute__((packed));
static_assert(sizeof(FrameHeader) == kHeaderSize);

/// A received frame whose header passed the checks. `payload` holds exactly the payload length, so Ethernet padding
/// after it is gone.
struct Frame {
    MacAddress destination;
    MacAddress source;
    uint16_t etherType;
    Code code;
    /// As a number; the wire carries it big-endian.
    uint16_t sessionId;
    ByteSpan payload;
};

/// Null for a frame shorter than its header, of another version or type, or whose payload length passes its end.
std::optional<Frame> ReadFrame(ByteSpan bytes);

Bytes BuildFrame(const MacAddress& destination, const MacAddress& source, uint16_t etherType, Code code,
                 uint16_t sessionId, ByteSpan payload);

struct Tag {
    TagType type;
    ByteSpan value;
};

/// The tags of a discovery payload; null when a tag runs past the payload, when End-Of-List has a value, or when
/// bytes are left that make no tag. End-Of-List ends the list.
std::optional<std::vector<Tag>> ReadTags(ByteSpan payload);

/// Builds a discovery payload.
class TagWriter {
public:
    /// False, and nothing added, when the payload would pass `kMaxDiscoveryPayload`.
    bool Add(TagType type, ByteSpan value);
    ByteSpan View() const { return writer_.View(); }

private:
    ByteWriter writer_;
};

std::string_view TagName(TagType type);

/// PPP protocol numbers.
enum class Protocol : uint16_t {
    Ipv4 = 0x0021,
    Ipcp = 0x8021,
    Lcp = 0xC021,
    Pap = 0xC023,
    Chap = 0xC223,
};

/// The protocol field and what follows it. A field whose first byte is odd was compressed to that one byte.
struct PppPacket {
    uint16_t protocol;
    ByteSpan information;
};
std::optional<PppPacket> ReadPppPacket(ByteSpan payload);

/// A control packet of LCP, IPCP, PAP or CHAP. `data` holds what its length field names, less the header; bytes
/// after it are padding.
struct ControlPacket {
    uint8_t code;
    uint8_t identifier;
    ByteSpan data;
};
inline constexpr size_t kControlHeaderSize = 4;
std::optional<ControlPacket> ReadControlPacket(ByteSpan information);
Bytes BuildControlPacket(uint8_t code, uint8_t identifier, ByteSpan data);

struct ConfigOption {
    uint8_t type;
    ByteSpan value;
};
/// Null when an option is shorter than its own header or runs past the data.
std::optional<std::vector<ConfigOption>> ReadOptions(ByteSpan data);
void WriteOption(ByteWriter& writer, uint8_t type, ByteSpan value);

uint16_t BigEndian16(ByteSpan bytes);
uint32_t BigEndian32(ByteSpan bytes);

}  // namespace ovani::net::pppoe
