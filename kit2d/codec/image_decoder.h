// The base of the decoders that turn an image file into a bitmap. Files may come from anybody's USB drive, so the
// sizes of both the file and the picture are capped.
#pragma once

#include "kit2d/bitmap.h"
#include "platform/base/bytes.h"

namespace ovani::kit2d {

class Stream;

enum class ImageFormat { Bmp = 1, Jpeg = 4, Png = 5 };

class ImageDecoder {
public:
    static constexpr size_t kMaxFileSize = 32 * 1024 * 1024;
    static constexpr uint64_t kMaxPixels = 4096 * 4096;

    virtual ~ImageDecoder() = default;
    virtual ImageFormat GetFormat() const = 0;

    // Shrinks the picture to every n-th pixel of every n-th row.
    void SetSampleSize(int sampleSize) { sampleSize_ = sampleSize; }

    // On failure the bitmap stays as it was.
    [[nodiscard]] bool Decode(Stream& stream, Bitmap& bitmap);

protected:
    // Decodes the whole picture, into pixels from AllocatePixels.
    virtual bool OnDecode(ByteSpan file, Bitmap& bitmap) = 0;

    [[nodiscard]] static bool AllocatePixels(Bitmap& bitmap, uint32_t width, uint32_t height);

private:
    int sampleSize_ = 1;
};

}  // namespace ovani::kit2d
