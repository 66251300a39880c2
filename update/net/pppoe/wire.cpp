#include "update/net/pppoe/wire.h"

#include <algorithm>

namespace ovani::net::pppoe {

namespace {

MacAddress ToMac(const uint8_t (&bytes)[6]) {
    MacAddress mac;
    std::copy(bytes, bytes + 6, mac.begin());
    return mac;
}

}  // namespace

uint16_t BigEndian16(ByteSpan bytes) {
    ByteReader reader(bytes);
    return reader.U16BigEndian();
}

uint32_t BigEndian32(ByteSpan bytes) {
    ByteReader reader(bytes);
    return reader.U32BigEndian();
}

std::optional<Frame> ReadFrame(ByteSpan bytes) {
    const auto header = ReadAt<FrameHeader>(bytes);
    if (!header || header->versionType != kVersionType) return std::nullopt;
    const uint16_t length = __builtin_bswap16(header->payloadLength);
    const auto payload = Slice(bytes, kHeaderSize, length);
    if (!payload) return std::nullopt;
    return Frame{.destination = ToMac(header->destination),
                 .source = ToMac(header->source),
                 .etherType = __builtin_bswap16(header->etherType),
                 .code = static_cast<Code>(header->code),
                 .sessionId = __builtin_bswap16(header->sessionId),
                 .payload = *payload};
}

Bytes BuildFrame(const MacAddress& destination, const MacAddress& source, uint16_t etherType, Code code,
                 uint16_t sessionId, ByteSpan payload) {
    ByteWriter writer;
    writer.Reserve(kHeaderSize + payload.size());
    writer.Append(destination).Append(source).U16BigEndian(etherType).U8(kVersionType).U8(static_cast<uint8_t>(code));
    writer.U16BigEndian(sessionId).U16BigEndian(static_cast<uint16_t>(payload.size())).Append(payload);
    return writer.Take();
}

std::optional<std::vector<Tag>> ReadTags(ByteSpan payload) {
    std::vector<Tag> tags;
    ByteReader reader(payload);
    while (!reader.AtEnd()) {
        const auto type = static_cast<TagType>(reader.U16BigEndian());
        const uint16_t length = reader.U16BigEndian();
        const ByteSpan value = reader.Bytes(length);
        if (reader.Overran()) return std::nullopt;
        if (type == TagType::EndOfList) {
            if (length != 0) return std::nullopt;
            break;
        }
        tags.push_back({type, value});
    }
    return tags;
}

bool TagWriter::Add(TagType type, ByteSpan value) {
    if (writer_.Size() + 4 + value.size() > kMaxDiscoveryPayload) return false;
    writer_.U16BigEndian(static_cast<uint16_t>(type)).U16BigEndian(static_cast<uint16_t>(value.size())).Append(value);
    return true;
}

std::string_view TagName(TagType type) {
    switch (type) {
        case TagType::ServiceNameError:
            return "Service-Name-Error";
        case TagType::AcSystemError:
            return "AC-System-Error";
        case TagType::GenericError:
            return "Generic-Error";
        default:
            return "Unknown";
    }
}

std::optional<PppPacket> ReadPppPacket(ByteSpan payload) {
    if (payload.empty()) return std::nullopt;
    if (payload[0] & 1) return PppPacket{payload[0], payload.subspan(1)};
    if (payload.size() < 2) return std::nullopt;
    return PppPacket{BigEndian16(payload), payload.subspan(2)};
}

std::optional<ControlPacket> ReadControlPacket(ByteSpan information) {
    ByteReader reader(information);
    const uint8_t code = reader.U8();
    const uint8_t identifier = reader.U8();
    const uint16_t length = reader.U16BigEndian();
    if (reader.Overran() || length < kControlHeaderSize) return std::nullopt;
    const auto data = reader.Bytes(length - kControlHeaderSize);
    if (reader.Overran()) return std::nullopt;
    return ControlPacket{code, identifier, data};
}

Bytes BuildControlPacket(uint8_t code, uint8_t identifier, ByteSpan data) {
    ByteWriter writer;
    writer.Reserve(kControlHeaderSize + data.size());
    writer.U8(code).U8(identifier).U16BigEndian(static_cast<uint16_t>(kControlHeaderSize + data.size())).Append(data);
    return writer.Take();
}

std::optional<std::vector<ConfigOption>> ReadOptions(ByteSpan data) {
    std::vector<ConfigOption> options;
    ByteReader reader(data);
    while (!reader.AtEnd()) {
        const uint8_t type = reader.U8();
        const uint8_t length = reader.U8();
        if (length < 2) return std::nullopt;
        const ByteSpan value = reader.Bytes(length - 2);
        if (reader.Overran()) return std::nullopt;
        options.push_back({type, value});
    }
    return options;
}

void WriteOption(ByteWriter& writer, uint8_t type, ByteSpan value) {
    writer.U8(type).U8(static_cast<uint8_t>(value.size() + 2)).Append(value);
}

}  // namespace ovani::net::pppoe
