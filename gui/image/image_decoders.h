// The toolkit's own decoders as decoders of the 2D kit, and the choice of a decoder by the first bytes of a stream.
#pragma once

#include <memory>

#include "gui/image/pixel_block.h"
#include "kit2d/codec/image_decoder.h"

namespace ovani {

/// The base of the decoders that wrap a function which fills a PixelBlock. Their bitmaps are opaque.
class CPixelBlockDecoder : public kit2d::ImageDecoder {
protected:
    static bool DecodeWith(Status (*decode)(ByteSpan, PixelBlock&), ByteSpan file, kit2d::Bitmap& bitmap);
};

/// Stricter than the POST screen: the file must be JFIF and have no restart interval.
class CJpegImageDecoder final : public CPixelBlockDecoder {
public:
    static constexpr uint8_t kSignature[] = {0xFF, 0xD8, 0xFF};

    kit2d::ImageFormat GetFormat() const override { return kit2d::ImageFormat::Jpeg; }

private:
    bool OnDecode(ByteSpan file, kit2d::Bitmap& bitmap) override;
};

class CBmpImageDecoder final : public CPixelBlockDecoder {
public:
    kit2d::ImageFormat GetFormat() const override { return kit2d::ImageFormat::Bmp; }

private:
    bool OnDecode(ByteSpan file, kit2d::Bitmap& bitmap) override;
};

/// What is neither JPEG nor PNG gets the BMP decoder. The stream is left at its start.
std::unique_ptr<kit2d::ImageDecoder> CreateImageDecoder(kit2d::Stream& stream);

}  // namespace ovani
