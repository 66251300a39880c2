/*
 * Turns rectangles, masks and spans from the outline rasteriser into blended pixels, clipping the
 * first two itself and relying on the caller to clip spans. A plain paint, with neither shader nor
 * clip mask, goes straight to the solid blend loops. Anything else is built in batches in a small
 * buffer, where shading, colour matrix and masks apply before blending.
 */
#include "kit2d/raster/blitter.h"

#include <algorithm>

#include "kit2d/raster/mask.h"
#include "kit2d/raster/pixel_rows.h"

namespace ovani::kit2d {

Blitter::Blitter(Bitmap& target, const IntRect& clip, const Mask* clipMask, const Paint& paint, const Matrix& matrix)
    : target_(target),
      clip_(clip),
      clipMask_(clipMask),
      solid_(Premultiply(paint.color)),
      shaderAlpha_(AlphaOf(paint.color)) {
    if (paint.colorMatrix) solid_ = filter_.emplace(*paint.colorMatrix).Apply(solid_);
    if (paint.gradient) {
        // Without a usable inverse or radius no shader is set, and this zero pixel makes every
        // fill draw nothing.
        solid_ = 0;
        const std::optional<Matrix> inverse = matrix.Inverse();
        if (inverse && paint.gradient->radius > 0) shader_ = &gradient_.emplace(*paint.gradient, *inverse);
    }
}

void Blitter::FillRect(const IntRect& rect) {
    const IntRect visible = rect.Intersected(clip_);
    for (int y = visible.top; y < visible.bottom; ++y) FillSpan(visible.left, y, visible.Width(), kOpaque);
}

void Blitter::FillMask(const Mask& mask, int dx, int dy) {
    const IntRect visible = mask.Bounds().Translated(dx, dy).Intersected(clip_);
    for (int y = visible.top; y < visible.bottom; ++y) {
        // Goes back from target to mask coordinates; `visible` lies inside the moved mask, so the
        // pointer is valid.
        const uint8_t* coverage = mask.At(visible.left - dx, y - dy);
        if (IsPlain()) {
            BlendSolid(target_.Row(y) + visible.left, solid_, coverage, visible.Width());
        } else {
            ShadeAndBlend(visible.left, y, visible.Width(), kOpaque, coverage);
        }
    }
}

void Blitter::FillSpan(int x, int y, int length, uint8_t coverage) {
    if (IsPlain()) {
        BlendSolid(target_.Row(y) + x, ScalePixel(solid_, coverage), length);
    } else {
        ShadeAndBlend(x, y, length, coverage, nullptr);
    }
}

void Blitter::ShadeAndBlend(int x, int y, int length, uint8_t coverage, const uint8_t* perPixel) {
    constexpr int kBatch = 256;
    Pixel pixels[kBatch];
    // solid_ already carries the paint's alpha, so only shader colours still need it.
    const uint8_t alpha = shader_ != nullptr ? ScaleCoverage(coverage, shaderAlpha_) : coverage;
    for (int done = 0; done < length; done += kBatch) {
        // A run of 600 goes out as 256, 256 and 88.
        const int count = std::min(kBatch, length - done);
        if (shader_ != nullptr) {
            const std::span batch(pixels, static_cast<size_t>(count));
            shader_->ShadeRow(x + done, y, batch);
            // solid_ was filtered in the constructor; only shader pixels still need it.
            if (filter_) {
                for (Pixel& pixel : batch) pixel = filter_->Apply(pixel);
            }
        } else {
            // Refilled for each batch, because the masks below scale the buffer in place.
            FillPixels(pixels, solid_, count);
        }
        if (perPixel != nullptr) ScalePixels(pixels, perPixel + done, count);
        if (clipMask_ != nullptr) ScalePixels(pixels, clipMask_->At(x + done, y), count);
        BlendPixels(target_.Row(y) + x + done, pixels, alpha, count);
    }
}

}  // namespace ovani::kit2d
