#include "kit2d/bitmap.h"

#include <cstdlib>
#include <utility>

#include "kit2d/raster/pixel_rows.h"

namespace ovani::kit2d {

Bitmap::Bitmap(int width, int height) { static_cast<void>(Allocate(width, height)); }

Bitmap::Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    std::swap(pixels_, other.pixels_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    std::swap(opaque_, other.opaque_);
    return *this;
}

Bitmap::~Bitmap() { Reset(); }

bool Bitmap::Allocate(int width, int height) {
    Reset();
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    pixels_ = static_cast<Pixel*>(std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), sizeof(Pixel)));
    if (pixels_ == nullptr) return false;
    width_ = width;
    height_ = height;
    return true;
}

void Bitmap::Reset() {
    std::free(std::exchange(pixels_, nullptr));
    width_ = height_ = 0;
    opaque_ = false;
}

void Bitmap::Erase(Color color) { FillPixels(pixels_, Premultiply(color), width_ * height_); }

}  // namespace ovani::kit2d
