/*
 * Computes colours for a row of target pixels by mapping pixel centres back into the gradient's or
 * bitmap's own space. The gradient maps each pixel on its own, while the bitmap maps the first one
 * and then steps in fixed point, taking one bilinear sample or the mean of several. The colour
 * matrix works on single pixels after shading. All results are premultiplied, ready for blending.
 */
#include "kit2d/raster/shader.h"

#include <algorithm>
#include <cmath>

#include "kit2d/raster/pixel_rows.h"

namespace ovani::kit2d {
namespace {

constexpr int kFilterFractionBits = 10;

Point CenterOf(int x, int y) { return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}; }

int64_t ToFixed(float value) {
    const int whole = Floor(value);
    // Converts the whole part in 64 bits, because Round returns an int that would overflow from
    // 32768 on. -1.25 splits into -2 and 0.75, giving -131072 + 49152 = -81920.
    return int64_t{whole} * kFixedOne + Round((value - static_cast<float>(whole)) * kFixedOne);
}

}  // namespace

void GradientShader::ShadeRow(int x, int y, std::span<Pixel> row) const {
    const WidePixel inner = Widen(gradient_.inner);
    const WidePixel outer = Widen(gradient_.outer);
    for (Pixel& pixel : row) {
        const Point point = inverse_.Map(CenterOf(x++, y));
        const float dx = point.x - gradient_.center.x;
        const float dy = point.y - gradient_.center.y;
        // 0 at the centre and 256 from the radius outwards; with radius 50, a distance of 25 gives
        // 128. The radius must not be 0, which Blitter checks.
        const int weight = std::clamp(Round(std::sqrt(dx * dx + dy * dy) / gradient_.radius * 256), 0, 256);
        // The colours are mixed unpremultiplied, so premultiplying comes last.
        pixel = Premultiply(Narrow(Interpolate(inner, outer, static_cast<uint32_t>(weight))));
    }
}

BitmapShader::BitmapShader(const Bitmap& bitmap, const IntRect& source, const Matrix& inverse)
    : bitmap_(bitmap),
      source_(source),
      inverse_(inverse),
      right_{ToFixed(inverse.xx), ToFixed(inverse.yx)},
      down_{ToFixed(inverse.xy), ToFixed(inverse.yy)} {
    // A bilinear sample sees two pixels each way; a target pixel that spans more needs more samples.
    const float shrink = inverse.MeanScale();
    // Scales up to 2 take one sample, 3 takes 2 by 2 and 5 takes 4 by 4.
    if (shrink > 2) tapShift_ = shrink > 4 ? 2 : 1;
}

void BitmapShader::ShadeRow(int x, int y, std::span<Pixel> row) const {
    const Point start = inverse_.Map(CenterOf(x, y));
    // Positions count from the centre of the first pixel, hence the half. Under an identity matrix
    // pixel 0 maps to 0.5, then to 0, and is copied without blur.
    Position position{ToFixed(start.x - 0.5f), ToFixed(start.y - 0.5f)};
    const Pixel forcedAlpha = bitmap_.IsOpaque() ? kBlack : 0;
    for (Pixel& pixel : row) {
        pixel = Narrow(tapShift_ == 0 ? Sample(position) : Average(position)) | forcedAlpha;
        // Each step may be off by half a 1/65536, which adds up to about 1/512 of a bitmap pixel
        // over one of Blitter's batches.
        position.x += right_.x;
        position.y += right_.y;
    }
}

inline WidePixel BitmapShader::Sample(Position position) const {
    // Holds the position between the centres of the first and last source pixels, which repeats
    // the edge outside. At the far edge the weight is 0, so no neighbour beyond it is read.
    // `source` must not be empty.
    const int64_t x = std::clamp<int64_t>(position.x, source_.left * kFixedOne, (source_.right - 1) * kFixedOne);
    const int64_t y = std::clamp<int64_t>(position.y, source_.top * kFixedOne, (source_.bottom - 1) * kFixedOne);
    // The top 8 bits of the fraction: 0x18000 is pixel 1 with weight 128.
    const uint32_t weightX = x >> 8 & 0xFF;
    const uint32_t weightY = y >> 8 & 0xFF;
    // A neighbour with no weight is not read: it may lie outside the bitmap.
    const Pixel* upper = bitmap_.Row(static_cast<int>(y >> 16)) + (x >> 16);
    // Stepping down by the width relies on rows that follow each other without padding.
    const Pixel* lower = weightY != 0 ? upper + bitmap_.Width() : upper;
    const int next = weightX != 0 ? 1 : 0;
    return Interpolate(Interpolate(Widen(upper[0]), Widen(upper[next]), weightX),
                       Interpolate(Widen(lower[0]), Widen(lower[next]), weightX), weightY);
}

WidePixel BitmapShader::Average(Position position) const {
    const int taps = 1 << tapShift_;
    WidePixel sum = 0;
    // The samples sit at the odd multiples of half their spacing.
    for (int row = 1 - taps; row < taps; row += 2) {
        for (int column = 1 - taps; column < taps; column += 2) {
            // Two taps lie 1/4 of a target pixel either side of the centre, four lie at 1/8 and
            // 3/8. Up to 16 samples of 255 make 4080, which fits a 16-bit channel.
            sum += Sample({position.x + (right_.x * column + down_.x * row) / (2 * taps),
                           position.y + (right_.y * column + down_.y * row) / (2 * taps)});
        }
    }
    // Divides by 4 or 16; the mask removes bits shifted in from the channel above.
    return sum >> (2 * tapShift_) & kWideChannels;
}

ColorFilter::ColorFilter(const ColorMatrix& matrix) {
    for (size_t i = 0; i < matrix.size(); ++i) factors_[i] = Round(matrix[i] * (1 << kFilterFractionBits));
}

Pixel ColorFilter::Apply(Pixel pixel) const {
    // The matrix expects unpremultiplied colour, which for an opaque pixel is the same value.
    const Color color = AlphaOf(pixel) == kOpaque ? pixel : Unpremultiply(pixel);
    const int64_t red = RedOf(color), green = GreenOf(color), blue = BlueOf(color), alpha = AlphaOf(color);
    const auto channel = [&](size_t row) {
        const int* factor = &factors_[row * 5];
        // The fifth factor is an offset on the 0 to 255 scale, since no channel multiplies it.
        const int64_t sum = factor[0] * red + factor[1] * green + factor[2] * blue + factor[3] * alpha + factor[4];
        const int64_t rounded = (sum + (1 << (kFilterFractionBits - 1))) >> kFilterFractionBits;
        return static_cast<uint32_t>(std::clamp<int64_t>(rounded, 0, 255));
    };
    // The matrix rows are in the order red, green, blue, alpha, but Argb takes alpha first.
    return Premultiply(Argb(channel(3), channel(0), channel(1), channel(2)));
}

}  // namespace ovani::kit2d
