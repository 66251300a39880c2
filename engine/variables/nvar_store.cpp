#include "engine/variables/nvar_store.h"

#include <string>

namespace ovani {
namespace {

constexpr uint32_t kSignature = 0x5241564E;  // "NVAR"
constexpr uint16_t kFreeSpace = 0xFFFF;
constexpr uint32_t kNoNewerData = 0xFFFFFF;

constexpr uint8_t kInUse = 0x80;
constexpr uint8_t kHasExtendedHeader = 0x10;
constexpr uint8_t kDataOnly = 0x08;
constexpr uint8_t kInlineGuid = 0x04;
constexpr uint8_t kAsciiName = 0x02;
constexpr uint8_t kErased = 0xFF;

// The extended header ends the record: its attributes come first and its own length last.
constexpr uint8_t kHasChecksum = 0x01;
constexpr size_t kMinExtendedHeaderSize = 3;

struct RecordHeader {
    uint32_t signature;
    uint16_t size;
    uint32_t nextAndFlags;

    uint32_t Next() const { return nextAndFlags & 0xFFFFFF; }
    uint8_t Flags() const { return static_cast<uint8_t>(nextAndFlags >> 24); }
    bool Has(uint8_t flag) const { return (Flags() & flag) != 0; }
} __attribute__((packed));
static_assert(sizeof(RecordHeader) == 10);

struct Record {
    size_t offset = 0;
    RecordHeader header{};
    std::optional<Guid> guid{};  // none for an update, and for an index outside the table
    std::u16string name{};
    ByteSpan data{};
};

// The header at `offset`, if its size can be stepped over.
std::optional<RecordHeader> HeaderAt(ByteSpan image, size_t offset) {
    const auto header = ReadAt<RecordHeader>(image, offset);
    if (!header || header->size == kFreeSpace || header->size <= sizeof(RecordHeader)) return std::nullopt;
    return Slice(image, offset, header->size) ? header : std::nullopt;
}

bool ChecksumHolds(const RecordHeader& header, ByteSpan body) {
    unsigned sum = header.Flags() + header.size + (header.size >> 8u);
    for (const uint8_t byte : body) sum += byte;
    return static_cast<uint8_t>(sum) == 0;
}

std::optional<ByteSpan> WithoutExtendedHeader(const RecordHeader& header, ByteSpan body) {
    if (!header.Has(kHasExtendedHeader)) return body;
    if (body.size() < kMinExtendedHeaderSize) return std::nullopt;
    const size_t length = ByteReader(body.last(sizeof(uint16_t))).U16();
    if (length < kMinExtendedHeaderSize || length > body.size()) return std::nullopt;
    const uint8_t attributes = body[body.size() - length];
    if (header.Has(kInUse) && (attributes & kHasChecksum) && !ChecksumHolds(header, body)) return std::nullopt;
    return body.first(body.size() - length);
}

std::optional<Guid> GuidFromTable(ByteSpan image, uint8_t index) {
    const size_t distance = (size_t{index} + 1) * sizeof(Guid);
    return distance <= image.size() ? ReadAt<Guid>(image, image.size() - distance) : std::nullopt;
}

std::optional<Record> ValidRecordAt(ByteSpan image, size_t offset) {
    const auto header = HeaderAt(image, offset);
    if (!header || header->signature != kSignature || header->Flags() == kErased) return std::nullopt;
    if (header->Next() != kNoNewerData && (header->Next() < header->size || header->Next() > image.size() - offset)) {
        return std::nullopt;
    }
    const auto body = WithoutExtendedHeader(*header, image.subspan(offset, header->size).subspan(sizeof *header));
    if (!body) return std::nullopt;

    Record record{.offset = offset, .header = *header};
    ByteReader reader(*body);
    if (!header->Has(kDataOnly)) {
        record.guid = header->Has(kInlineGuid) ? reader.Read<Guid>() : GuidFromTable(image, reader.U8());
        while (const char16_t c = header->Has(kAsciiName) ? reader.U8() : reader.U16()) record.name += c;
    }
    if (reader.Overran()) return std::nullopt;
    record.data = reader.Rest();
    return record;
}

// A torn update leaves a link to a damaged record; the data before it still counts.
ByteSpan NewestData(ByteSpan image, Record record) {
    while (record.header.Next() != kNoNewerData) {
        auto newer = ValidRecordAt(image, record.offset + record.header.Next());
        if (!newer) break;
        record = std::move(*newer);
    }
    return record.data;
}

}  // namespace

std::optional<ByteSpan> NvarStore::GetVariable(std::u16string_view name, const Guid& guid) const {
    if (!ValidRecordAt(image_, 0)) return std::nullopt;
    size_t offset = 0;
    while (const auto header = HeaderAt(image_, offset)) {
        const auto record = ValidRecordAt(image_, offset);
        if (record && header->Has(kInUse) && record->guid == guid && record->name == name) {
            return NewestData(image_, *record);
        }
        offset += header->size;
    }
    return std::nullopt;
}

}  // namespace ovani
