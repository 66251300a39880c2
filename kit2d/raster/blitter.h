// Puts a paint's colour on the pixels that a shape covers, inside the clip. One blitter serves one drawing call.
#pragma once

#include <cstdint>
#include <optional>

#include "kit2d/bitmap.h"
#include "kit2d/paint.h"
#include "kit2d/raster/outline.h"
#include "kit2d/raster/shader.h"

namespace ovani::kit2d {

class Blitter final : public SpanSink {
public:
    // `clip` lies inside the target, and inside `clipMask` when there is one. `matrix` places the paint's gradient.
    Blitter(Bitmap& target, const IntRect& clip, const Mask* clipMask, const Paint& paint, const Matrix& matrix);
    Blitter(const Blitter&) = delete;
    Blitter& operator=(const Blitter&) = delete;

    // Takes the colours from `shader`, and only the alpha from the paint.
    void UseShader(const Shader& shader) { shader_ = &shader; }

    void FillRect(const IntRect& rect);
    void FillMask(const Mask& mask, int dx = 0, int dy = 0);
    // The span must lie inside the clip.
    void FillSpan(int x, int y, int length, uint8_t coverage) override;

private:
    bool IsPlain() const { return shader_ == nullptr && clipMask_ == nullptr; }
    // The general case. `perPixel` may be null.
    void ShadeAndBlend(int x, int y, int length, uint8_t coverage, const uint8_t* perPixel);

    Bitmap& target_;
    IntRect clip_;
    const Mask* clipMask_;
    Pixel solid_;
    uint8_t shaderAlpha_;
    const Shader* shader_ = nullptr;
    std::optional<GradientShader> gradient_;
    std::optional<ColorFilter> filter_;
};

}  // namespace ovani::kit2d
