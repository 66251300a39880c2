#include "gui/image/image_decoders.h"

#include "gui/image/bmp.h"
#include "gui/image/jpeg.h"
#include "gui/image/jpeg_header.h"
#include "kit2d/codec/png_decoder.h"
#include "kit2d/codec/stream.h"

namespace ovani {

bool CPixelBlockDecoder::DecodeWith(Status (*decode)(ByteSpan, PixelBlock&), ByteSpan file, kit2d::Bitmap& bitmap) {
    PixelBlock measured(std::span<efi::BltPixel>{});
    if (decode(file, measured) != Status::BufferTooSmall) return false;
    if (!AllocatePixels(bitmap, measured.Width(), measured.Height())) return false;

    // The decoders leave the reserved byte, which is a bitmap's alpha, to us.
    const std::span<kit2d::Pixel> pixels = bitmap.Pixels();
    PixelBlock block(std::span(reinterpret_cast<efi::BltPixel*>(pixels.data()), pixels.size()));
    if (Failed(decode(file, block))) return false;
    for (efi::BltPixel& pixel : block.Pixels()) pixel.reserved = kit2d::kOpaque;
    bitmap.SetOpaque(true);
    return true;
}

bool CJpegImageDecoder::OnDecode(ByteSpan file, kit2d::Bitmap& bitmap) {
    const std::optional<jpeg::Header> header = jpeg::ParseHeader(file);
    return header && header->isJfif && header->restartInterval == 0 && DecodeWith(DecodeJpegToPixels, file, bitmap);
}

bool CBmpImageDecoder::OnDecode(ByteSpan file, kit2d::Bitmap& bitmap) {
    return DecodeWith(ConvertBmpToPixels, file, bitmap);
}

std::unique_ptr<kit2d::ImageDecoder> CreateImageDecoder(kit2d::Stream& stream) {
    if (stream.StartsWith(CJpegImageDecoder::kSignature)) return std::make_unique<CJpegImageDecoder>();
    if (stream.StartsWith(kit2d::PngDecoder::kSignature)) return std::make_unique<kit2d::PngDecoder>();
    return std::make_unique<CBmpImageDecoder>();
}

}  // namespace ovani
