// Sources of colour that vary from pixel to pixel: gradients and transformed bitmaps.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "kit2d/bitmap.h"
#include "kit2d/paint.h"

namespace ovani::kit2d {

class Shader {
public:
    // The pixels of the target's row y, from x on.
    virtual void ShadeRow(int x, int y, std::span<Pixel> row) const = 0;

protected:
    ~Shader() = default;
};

class GradientShader final : public Shader {
public:
    // `inverse` maps the target's coordinates to the gradient's.
    GradientShader(const RadialGradient& gradient, const Matrix& inverse) : gradient_(gradient), inverse_(inverse) {}
    void ShadeRow(int x, int y, std::span<Pixel> row) const override;

private:
    RadialGradient gradient_;
    Matrix inverse_;
};

// Filters bilinearly, and averages several such samples when it shrinks. Nothing outside `source` bleeds in.
class BitmapShader final : public Shader {
public:
    // `inverse` maps the target's coordinates to the bitmap's.
    BitmapShader(const Bitmap& bitmap, const IntRect& source, const Matrix& inverse);
    void ShadeRow(int x, int y, std::span<Pixel> row) const override;

private:
    // A place in the bitmap in 16.16 fixed point, counted from the centre of its first pixel.
    struct Position {
        int64_t x;
        int64_t y;
    };

    uint64_t Sample(Position position) const;
    uint64_t Average(Position position) const;

    const Bitmap& bitmap_;
    IntRect source_;
    Matrix inverse_;
    Position right_;  // one target pixel further in each direction
    Position down_;
    int tapShift_ = 0;  // a target pixel takes 2^tapShift samples each way
};

// A colour matrix in whole numbers.
class ColorFilter {
public:
    explicit ColorFilter(const ColorMatrix& matrix);
    Pixel Apply(Pixel pixel) const;

private:
    std::array<int, std::tuple_size_v<ColorMatrix>> factors_;
};

}  // namespace ovani::kit2d
