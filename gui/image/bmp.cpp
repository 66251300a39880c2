#include "gui/image/bmp.h"

#include <array>

namespace ovani {
namespace {

struct BmpHeader {
    static constexpr uint16_t kSignature = 'B' | 'M' << 8;
    static constexpr uint32_t kUncompressed = 0;

    uint16_t signature;
    uint32_t fileSize;
    uint32_t reserved;
    uint32_t pixelOffset;
    uint32_t infoSize;  // counted from here; later versions of the header are longer
    uint32_t width;
    uint32_t height;
    uint16_t planes;
    uint16_t bitsPerPixel;
    uint32_t compression;
    uint32_t imageSize;
    uint32_t pixelsPerMeter[2];
    uint32_t colorsUsed;
    uint32_t colorsImportant;
} __attribute__((packed));
static_assert(sizeof(BmpHeader) == 54);

constexpr uint64_t kInfoOffset = offsetof(BmpHeader, infoSize);

using Palette = std::array<efi::BltPixel, 256>;

bool IsSupported(const BmpHeader& header) {
    const uint16_t depth = header.bitsPerPixel;
    const uint64_t headerEnd = kInfoOffset + header.infoSize;
    return header.signature == BmpHeader::kSignature && header.compression == BmpHeader::kUncompressed &&
           headerEnd >= sizeof header && headerEnd <= header.pixelOffset &&
           uint64_t{header.width} * header.height < PixelBlock::kPixelLimit &&
           (depth == 1 || depth == 4 || depth == 8 || depth == 24 || depth == 32);
}

// The colour table lies between the header and the pixels. Colours that it lacks are black.
Palette ReadPalette(ByteSpan file, const BmpHeader& header) {
    Palette palette{};
    CopyBytes(MutableBytesOf(palette), file.first(header.pixelOffset).subspan(kInfoOffset + header.infoSize));
    return palette;
}

void SetColor(efi::BltPixel& pixel, uint8_t blue, uint8_t green, uint8_t red) {
    pixel = {blue, green, red, pixel.reserved};
}

void ConvertIndexedRow(ByteSpan stored, unsigned depth, const Palette& palette, std::span<efi::BltPixel> row) {
    size_t bit = 0;
    for (efi::BltPixel& pixel : row) {
        const efi::BltPixel& color = palette[stored[bit / 8] >> (8 - depth - bit % 8) & ((1u << depth) - 1)];
        SetColor(pixel, color.blue, color.green, color.red);
        bit += depth;
    }
}

void ConvertDirectRow(ByteSpan stored, unsigned depth, std::span<efi::BltPixel> row) {
    size_t offset = 0;
    for (efi::BltPixel& pixel : row) {
        SetColor(pixel, stored[offset], stored[offset + 1], stored[offset + 2]);
        offset += depth / 8;
    }
}

}  // namespace

Status ConvertBmpToPixels(ByteSpan file, PixelBlock& block) {
    const std::optional<BmpHeader> header = ReadAt<BmpHeader>(file);
    if (!header || !IsSupported(*header)) return Status::Unsupported;

    const unsigned depth = header->bitsPerPixel;
    const uint64_t rowSize = AlignUp(uint64_t{header->width} * depth, 32) / 8;
    const std::optional<ByteSpan> rows = Slice(file, header->pixelOffset, rowSize * header->height);
    if (!rows) return Status::Unsupported;
    RETURN_IF_FAILED(block.Prepare(header->width, header->height));

    const Palette palette = ReadPalette(file, *header);
    ByteReader reader(*rows);
    for (uint32_t y = block.Height(); y-- > 0;) {
        if (depth <= 8) {
            ConvertIndexedRow(reader.Bytes(rowSize), depth, palette, block.Row(y));
        } else {
            ConvertDirectRow(reader.Bytes(rowSize), depth, block.Row(y));
        }
    }
    return Status::Success;
}

}  // namespace ovani
