#include "update/net/zip_entry.h"

#include <zlib.h>

#include "platform/base/debug.h"
#include "platform/base/strings.h"

namespace ovani::net {
namespace {

struct LocalHeader {
    uint32_t signature;
    uint16_t versionNeeded;
    uint16_t flags;
    uint16_t method;
    uint16_t time;
    uint16_t date;
    uint32_t crc32;
    uint32_t compressedSize;
    uint32_t uncompressedSize;
    uint16_t nameLength;
    uint16_t extraLength;
} __attribute__((packed));
static_assert(sizeof(LocalHeader) == 30);

constexpr int kRawDeflate = -MAX_WBITS;

std::string_view LastComponent(std::string_view name) {
    const size_t separator = name.find_last_of("/\\");
    return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

bool IsCapsuleName(std::string_view name) {
    if (name.size() <= 4) return false;
    for (const char c : name)
        if (c < ' ' || c > '~' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
            return false;
    return EqualsIgnoringCase(name.substr(name.size() - 4), std::string_view(".cap"));
}

/// Exactly `size` bytes out of the raw deflate stream, and the stream ends there.
bool Inflate(ByteSpan compressed, Bytes& output) {
    z_stream stream{};
    if (inflateInit2(&stream, kRawDeflate) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = uInt(compressed.size());
    stream.next_out = output.data();
    stream.avail_out = uInt(output.size());
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.total_out == output.size();
    inflateEnd(&stream);
    return whole;
}

}  // namespace

Status ExtractFirstEntry(ByteSpan archive, size_t largestImage, ZipEntry& entry) {
    DebugPrint("Unzip ROM \n");
    ByteReader reader(archive);
    const auto header = reader.Read<LocalHeader>();
    const ByteSpan name = reader.Bytes(header.nameLength);
    reader.Skip(header.extraLength);
    const ByteSpan compressed = reader.Bytes(header.compressedSize);
    if (reader.Overran() || header.uncompressedSize > largestImage) {
        DebugPrint("Zip header does not fit: %u bytes of %u\n", uint32_t{header.compressedSize}, archive.size());
        return Status::BadBufferSize;
    }
    const std::string_view fullName(reinterpret_cast<const char*>(name.data()), name.size());
    DebugPrint(" read Zip File C8outFileName = %a\n", fullName);
    const std::string_view fileName = LastComponent(fullName);
    if (fileName.size() > kLongestEntryName || !IsCapsuleName(fileName)) return Status::Unsupported;

    Bytes output(header.uncompressedSize);
    const bool decoded = Inflate(compressed, output);
    const uint32_t crc = uint32_t(crc32_z(0, output.data(), output.size()));
    if (!decoded || crc != header.crc32) {
        DebugPrint("Check CRC32 error: %x != %x\n", uint32_t{header.crc32}, crc);
        return Status::CrcError;
    }
    DebugPrint("Check CRC32 ok!!\n");
    entry.name = Widen(fileName);
    entry.data = std::move(output);
    return Status::Success;
}

}  // namespace ovani::net
