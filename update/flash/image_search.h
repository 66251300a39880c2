// Finds a file and its sections anywhere in a firmware image: a sequence of firmware volumes, with volumes nested in
// files and sections compressed with LZMA or the standard compression. Everything that it reads is outside input,
// from a drive or the network: every size is checked against what holds it, and nesting and output are bounded.
#pragma once

#include <optional>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/uefi/decompress.h"
#include "platform/uefi/firmware_volume.h"

namespace ovani {

struct FoundSection {
    /// Header included.
    ByteSpan whole;
    ByteSpan data;
};

/// What it finds stays valid as long as the image, and the search until its next search: each search has a budget
/// of its own for what it decompresses, and frees what the one before it decompressed.
class ImageSearch {
public:
    /// Without `standard`, sections of the standard compression are passed over.
    explicit ImageSearch(efi::DecompressProtocol* standard = nullptr) : standard_(standard) {}

    /// The whole file, header included.
    std::optional<ByteSpan> FindFile(ByteSpan image, const Guid& name);
    /// In that file, with compressed and GUID-defined sections opened.
    std::optional<FoundSection> FindSection(ByteSpan image, const Guid& file, efi::SectionType type);
    /// In a list of sections.
    std::optional<FoundSection> FindSectionIn(ByteSpan sections, efi::SectionType type);

private:
    std::optional<ByteSpan> FindFileIn(ByteSpan image, const Guid& name, int depth);
    std::optional<ByteSpan> FindFileInVolume(ByteSpan volume, const Guid& name, int depth);
    std::optional<FoundSection> FindSectionIn(ByteSpan sections, efi::SectionType type, int depth);
    std::optional<FoundSection> SearchCompressed(ByteSpan section, size_t headerSize, efi::SectionType type, int depth);
    std::optional<FoundSection> SearchGuided(ByteSpan section, size_t headerSize, efi::SectionType type, int depth);
    std::optional<FoundSection> SearchOutput(std::optional<Bytes> output, efi::SectionType type, int depth);
    std::optional<Bytes> DecodeLzma(ByteSpan packed);
    std::optional<Bytes> DecodeStandard(ByteSpan packed);
    void StartSearch();
    bool Budget(uint64_t size);

    efi::DecompressProtocol* standard_;
    std::vector<Bytes> outputs_;
    uint64_t outputTotal_ = 0;
};

}  // namespace ovani
