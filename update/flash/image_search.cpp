#include "update/flash/image_search.h"

#include <lzma.h>

namespace ovani {
namespace {

/// Volumes start on these boundaries of an image.
constexpr size_t kVolumeAlignment = 4096;
/// Volumes in files, and sections in sections. The build nests three deep.
constexpr int kMaxDepth = 8;
/// Twice a ROM, for any one section, and for all of one search.
constexpr uint64_t kMaxSectionOutput = 16 << 20;
constexpr uint64_t kMaxTotalOutput = 64 << 20;

constexpr uint32_t kEraseOnes = 0x800;
constexpr uint8_t kLargeFile = 0x01;
constexpr size_t kFileHeaderSize = 24;
constexpr size_t kLargeFileHeaderSize = 32;
/// The highest bit of the state, as the polarity gives it, says what became of a file.
constexpr uint8_t kFileDataValid = 0x04;
constexpr uint8_t kFileMarkedForUpdate = 0x08;

constexpr size_t kSectionHeaderSize = 4;
constexpr size_t kLargeSectionHeaderSize = 8;
constexpr uint32_t kLargeSectionSize = 0xFFFFFF;
/// A GUID-defined section's header: the GUID, the offset of its data and its attributes.
constexpr size_t kGuidedFields = 20;
enum class Compression : uint8_t { None = 0, Standard = 1 };
/// Properties and the 64-bit uncompressed size of the LZMA-alone layout.
constexpr size_t kLzmaHeaderSize = 13;

uint32_t U24(ByteSpan bytes) { return bytes[0] | bytes[1] << 8 | bytes[2] << 16; }

struct FileHeader {
    Guid name;
    uint8_t headerChecksum;
    uint8_t dataChecksum;
    efi::FvFileType type;
    uint8_t attributes;
    uint8_t size[3];
    uint8_t state;
} __attribute__((packed));
static_assert(sizeof(FileHeader) == kFileHeaderSize);

/// Where the first file of `volume` starts: behind the header and any extended header.
std::optional<size_t> FirstFileOffset(ByteSpan volume, const efi::FirmwareVolumeHeader& header) {
    uint64_t offset = header.headerLength;
    if (header.extHeaderOffset != 0) {
        const auto extendedSize = ReadAt<uint32_t>(volume, uint64_t{header.extHeaderOffset} + 16);
        if (!extendedSize || header.extHeaderOffset < header.headerLength) return std::nullopt;
        offset = uint64_t{header.extHeaderOffset} + *extendedSize;
    }
    offset = AlignUp(offset, 8);
    if (offset > volume.size()) return std::nullopt;
    return offset;
}

bool IsLive(const FileHeader& file, bool eraseOnes) {
    const uint8_t state = eraseOnes ? static_cast<uint8_t>(~file.state) : file.state;
    if (state == 0) return false;
    const uint8_t highest = static_cast<uint8_t>(0x80 >> __builtin_clz(uint32_t{state} << 24));
    return highest == kFileDataValid || highest == kFileMarkedForUpdate;
}

/// The whole file at `offset`, or nothing when its header does not hold together.
std::optional<ByteSpan> FileAt(ByteSpan files, uint64_t offset, const FileHeader& header) {
    uint64_t size = U24(header.size);
    size_t headerSize = kFileHeaderSize;
    if (header.attributes & kLargeFile) {
        const auto large = ReadAt<uint64_t>(files, offset + kFileHeaderSize);
        if (!large) return std::nullopt;
        size = *large;
        headerSize = kLargeFileHeaderSize;
    }
    if (size < headerSize) return std::nullopt;
    return Slice(files, offset, size);
}

size_t FileHeaderSize(ByteSpan file) {
    return (file[offsetof(FileHeader, attributes)] & kLargeFile) ? kLargeFileHeaderSize : kFileHeaderSize;
}

/// A section's size and header size, or nothing when they do not fit `sections`.
struct SectionBounds {
    ByteSpan whole;
    size_t headerSize;
};
std::optional<SectionBounds> SectionAt(ByteSpan sections, uint64_t offset) {
    const auto start = Slice(sections, offset, kSectionHeaderSize);
    if (!start) return std::nullopt;
    uint64_t size = U24(*start);
    size_t headerSize = kSectionHeaderSize;
    if (size == kLargeSectionSize) {
        const auto large = ReadAt<uint32_t>(sections, offset + kSectionHeaderSize);
        if (!large) return std::nullopt;
        size = *large;
        headerSize = kLargeSectionHeaderSize;
    }
    if (size < headerSize) return std::nullopt;
    const auto whole = Slice(sections, offset, size);
    if (!whole) return std::nullopt;
    return SectionBounds{*whole, headerSize};
}

}  // namespace

std::optional<ByteSpan> ImageSearch::FindFile(ByteSpan image, const Guid& name) {
    StartSearch();
    return FindFileIn(image, name, 0);
}

std::optional<FoundSection> ImageSearch::FindSection(ByteSpan image, const Guid& file, efi::SectionType type) {
    const auto found = FindFile(image, file);
    if (!found) return std::nullopt;
    const auto fileType = static_cast<efi::FvFileType>((*found)[offsetof(FileHeader, type)]);
    if (fileType == efi::FvFileType::Raw || fileType == efi::FvFileType::Pad) return std::nullopt;
    return FindSectionIn(found->subspan(FileHeaderSize(*found)), type, 0);
}

std::optional<FoundSection> ImageSearch::FindSectionIn(ByteSpan sections, efi::SectionType type) {
    StartSearch();
    return FindSectionIn(sections, type, 0);
}

void ImageSearch::StartSearch() {
    outputs_.clear();
    outputTotal_ = 0;
}

std::optional<ByteSpan> ImageSearch::FindFileIn(ByteSpan image, const Guid& name, int depth) {
    if (depth > kMaxDepth) return std::nullopt;
    for (uint64_t offset = 0; offset + sizeof(efi::FirmwareVolumeHeader) <= image.size();) {
        const auto header = ReadAt<efi::FirmwareVolumeHeader>(image, offset);
        if (header->signature != efi::FirmwareVolumeHeader::kSignature) {
            offset += kVolumeAlignment;
            continue;
        }
        // A volume that claims more than the image holds is searched as far as it goes.
        const uint64_t length = std::min<uint64_t>(header->length, image.size() - offset);
        if (const auto found = FindFileInVolume(image.subspan(offset, length), name, depth)) return found;
        offset += std::max<uint64_t>(AlignUp(length, kVolumeAlignment), kVolumeAlignment);
    }
    return std::nullopt;
}

std::optional<ByteSpan> ImageSearch::FindFileInVolume(ByteSpan volume, const Guid& name, int depth) {
    // A volume may claim to be shorter than its own header.
    const auto read = ReadAt<efi::FirmwareVolumeHeader>(volume);
    if (!read) return std::nullopt;
    const efi::FirmwareVolumeHeader& header = *read;
    const auto first = FirstFileOffset(volume, header);
    if (!first) return std::nullopt;
    const bool eraseOnes = (header.attributes & kEraseOnes) != 0;
    for (uint64_t offset = *first; offset + kFileHeaderSize <= volume.size();) {
        const auto file = *ReadAt<FileHeader>(volume, offset);
        if (file.state == (eraseOnes ? 0xFF : 0x00)) break;  // the erased space behind the last file
        const auto whole = FileAt(volume, offset, file);
        if (!whole) break;
        if (IsLive(file, eraseOnes)) {
            if (file.name == name) return whole;
            if (file.type == efi::FvFileType::VolumeImage) {
                const ByteSpan sections = whole->subspan(FileHeaderSize(*whole));
                if (const auto nested = FindSectionIn(sections, efi::SectionType::VolumeImage, depth + 1)) {
                    if (const auto found = FindFileIn(nested->data, name, depth + 1)) return found;
                }
            }
        }
        offset = AlignUp(offset + whole->size(), 8);
    }
    return std::nullopt;
}

std::optional<FoundSection> ImageSearch::FindSectionIn(ByteSpan sections, efi::SectionType type, int depth) {
    if (depth > kMaxDepth) return std::nullopt;
    for (uint64_t offset = 0; offset + kSectionHeaderSize <= sections.size();) {
        if (ReadAt<uint32_t>(sections, offset) == 0xFFFFFFFF) break;
        const auto section = SectionAt(sections, offset);
        if (!section) break;
        const auto sectionType = static_cast<efi::SectionType>(section->whole[3]);
        if (sectionType == type) return FoundSection{section->whole, section->whole.subspan(section->headerSize)};
        if (sectionType == efi::SectionType::Compression) {
            if (auto found = SearchCompressed(section->whole, section->headerSize, type, depth)) return found;
        } else if (sectionType == efi::SectionType::GuidDefined) {
            if (auto found = SearchGuided(section->whole, section->headerSize, type, depth)) return found;
        }
        offset = AlignUp(offset + section->whole.size(), 4);
    }
    return std::nullopt;
}

std::optional<FoundSection> ImageSearch::SearchCompressed(ByteSpan section, size_t headerSize, efi::SectionType type,
                                                          int depth) {
    ByteReader fields(section.subspan(headerSize));
    fields.U32();  // the uncompressed length, which the data's own header repeats
    const auto compression = static_cast<Compression>(fields.U8());
    if (fields.Overran()) return std::nullopt;
    const ByteSpan data = fields.Rest();
    switch (compression) {
        case Compression::None:
            return FindSectionIn(data, type, depth + 1);
        case Compression::Standard:
            return SearchOutput(DecodeStandard(data), type, depth);
        default:
            return SearchOutput(DecodeLzma(data), type, depth);
    }
}

std::optional<FoundSection> ImageSearch::SearchGuided(ByteSpan section, size_t headerSize, efi::SectionType type,
                                                      int depth) {
    // Only a GUID whose meaning is known here is followed: any other names code of the image's choosing.
    ByteReader fields(section.subspan(headerSize));
    const auto guid = fields.Read<Guid>();
    const uint16_t dataOffset = fields.U16();
    if (fields.Overran() || guid != efi::kLzmaSectionGuid || dataOffset < headerSize + kGuidedFields ||
        dataOffset > section.size()) {
        return std::nullopt;
    }
    return SearchOutput(DecodeLzma(section.subspan(dataOffset)), type, depth);
}

std::optional<FoundSection> ImageSearch::SearchOutput(std::optional<Bytes> output, efi::SectionType type, int depth) {
    if (!output) return std::nullopt;
    outputs_.push_back(std::move(*output));
    return FindSectionIn(outputs_.back(), type, depth + 1);
}

bool ImageSearch::Budget(uint64_t size) {
    if (size > kMaxSectionOutput || outputTotal_ + size > kMaxTotalOutput) return false;
    outputTotal_ += size;
    return true;
}

std::optional<Bytes> ImageSearch::DecodeLzma(ByteSpan packed) {
    const auto declared = ReadAt<uint64_t>(packed, 5);
    if (packed.size() <= kLzmaHeaderSize || !declared || !Budget(*declared)) return std::nullopt;
    Bytes output(*declared);
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&stream, kMaxSectionOutput * 2) != LZMA_OK) return std::nullopt;
    stream.next_in = packed.data();
    stream.avail_in = packed.size();
    stream.next_out = output.data();
    stream.avail_out = output.size();
    const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
    const bool whole = (result == LZMA_STREAM_END || result == LZMA_OK) && stream.avail_out == 0;
    lzma_end(&stream);
    if (!whole) return std::nullopt;
    return output;
}

std::optional<Bytes> ImageSearch::DecodeStandard(ByteSpan packed) {
    if (!standard_ || packed.size() > UINT32_MAX) return std::nullopt;
    uint32_t outputSize = 0;
    uint32_t scratchSize = 0;
    const auto size = static_cast<uint32_t>(packed.size());
    if (Failed(standard_->GetInfo(standard_, packed.data(), size, &outputSize, &scratchSize)) ||
        !Budget(uint64_t{outputSize} + scratchSize)) {
        return std::nullopt;
    }
    Bytes output(outputSize);
    Bytes scratch(scratchSize);
    if (Failed(standard_->Decompress(standard_, packed.data(), size, output.data(), outputSize, scratch.data(),
                                     scratchSize))) {
        return std::nullopt;
    }
    return output;
}

}  // namespace ovani
