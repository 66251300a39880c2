// What the BMP and JPEG decoders produce: pixels ready for Blt, rows top-down and without padding.
#pragma once

#include <cstdlib>
#include <memory>
#include <optional>
#include <span>

#include "platform/uefi/graphics_output.h"

namespace ovani {

class PixelBlock {
public:
    static constexpr uint64_t kPixelLimit = 0x40000000;

    /// Allocates what the picture needs.
    PixelBlock() = default;
    /// Uses the caller's buffer. When that is too small the decoder gives BufferTooSmall, and the size of the picture
    /// is known for a second try.
    explicit PixelBlock(std::span<efi::BltPixel> buffer) : given_(buffer) {}

    /// For decoders. Unsupported for an empty picture and for one of kPixelLimit pixels or more.
    [[nodiscard]] Status Prepare(uint32_t width, uint32_t height);

    uint32_t Width() const { return width_; }
    uint32_t Height() const { return height_; }
    size_t SizeInBytes() const { return size_t{width_} * height_ * sizeof(efi::BltPixel); }
    std::span<efi::BltPixel> Pixels() const { return pixels_; }
    std::span<efi::BltPixel> Row(uint32_t y) const { return pixels_.subspan(size_t{y} * width_, width_); }

private:
    struct Free {
        void operator()(void* memory) const { std::free(memory); }
    };

    std::optional<std::span<efi::BltPixel>> given_;
    std::unique_ptr<efi::BltPixel, Free> owned_;
    std::span<efi::BltPixel> pixels_;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
};

}  // namespace ovani
