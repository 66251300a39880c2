// A block of 32-bit pixels, rows top-down and without padding, that can be handed to Blt as it is.
#pragma once

#include <cstddef>
#include <span>

#include "kit2d/color.h"
#include "kit2d/geometry.h"

namespace ovani::kit2d {

class Bitmap {
public:
    static constexpr int kMaxSide = 16384;

    Bitmap() = default;
    // Transparent. The bitmap is empty when Allocate would fail.
    Bitmap(int width, int height);
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    ~Bitmap();

    // Replaces the pixels with transparent ones. Fails, leaving the bitmap empty, when a side is not within
    // 1..kMaxSide or memory is short.
    [[nodiscard]] bool Allocate(int width, int height);
    void Reset();

    bool IsEmpty() const { return pixels_ == nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    IntRect Bounds() const { return {0, 0, width_, height_}; }
    size_t RowBytes() const { return static_cast<size_t>(width_) * sizeof(Pixel); }

    std::span<Pixel> Pixels() { return {pixels_, Offset(height_)}; }
    std::span<const Pixel> Pixels() const { return {pixels_, Offset(height_)}; }
    Pixel* Row(int y) { return pixels_ + Offset(y); }
    const Pixel* Row(int y) const { return pixels_ + Offset(y); }
    Pixel At(int x, int y) const { return Row(y)[x]; }

    // An opaque bitmap is drawn as if every pixel had alpha 255, which makes drawing it a plain copy.
    bool IsOpaque() const { return opaque_; }
    void SetOpaque(bool opaque) { opaque_ = opaque; }

    void Erase(Color color = kTransparent);

private:
    size_t Offset(int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_); }

    Pixel* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
};

}  // namespace ovani::kit2d
