/*
 * Reads a whole file within the size cap, has the subclass decode it into a local bitmap, shrinks
 * that if asked, and moves it to the caller only once all steps have worked.
 */
#include "kit2d/codec/image_decoder.h"

#include <algorithm>

#include "kit2d/codec/stream.h"

namespace ovani::kit2d {
namespace {

// Keeps the middle pixel of each square of `sampleSize` pixels.
Bitmap Sample(const Bitmap& source, int sampleSize) {
    // Capping the step at the picture's size keeps at least one pixel of a narrow picture. With a
    // sample size of 4, a 10 by 2 picture becomes 2 by 1, taken from columns 2 and 6 of row 1.
    const int stepX = std::min(sampleSize, source.Width());
    const int stepY = std::min(sampleSize, source.Height());
    Bitmap sampled(source.Width() / stepX, source.Height() / stepY);
    sampled.SetOpaque(source.IsOpaque());
    for (int y = 0; y < sampled.Height(); ++y) {
        const Pixel* row = source.Row(y * stepY + stepY / 2) + stepX / 2;
        for (int x = 0; x < sampled.Width(); ++x) sampled.Row(y)[x] = row[x * stepX];
    }
    return sampled;
}

}  // namespace

bool ImageDecoder::Decode(Stream& stream, Bitmap& bitmap) {
    const std::optional<Bytes> file = stream.ReadAll(kMaxFileSize);
    Bitmap decoded;
    if (!file || !OnDecode(*file, decoded)) return false;
    if (sampleSize_ > 1) decoded = Sample(decoded, sampleSize_);
    if (decoded.IsEmpty()) return false;
    bitmap = std::move(decoded);
    return true;
}

bool ImageDecoder::AllocatePixels(Bitmap& bitmap, uint32_t width, uint32_t height) {
    // Multiplied in 64 bits: in 32 bits, 65536 by 65536 would wrap to 0 and pass.
    return uint64_t{width} * height <= kMaxPixels && bitmap.Allocate(static_cast<int>(width), static_cast<int>(height));
}

}  // namespace ovani::kit2d
