// Graphics Output over a frame buffer that a test can read, with a log of the transfers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/uefi/graphics_output.h"
#include "tests/fake/core/binding.h"

namespace ovani::fake {

struct Resolution {
    uint32_t width;
    uint32_t height;
    bool operator==(const Resolution&) const = default;
};

/// The rectangle is the one on the screen.
struct BltRecord {
    efi::BltOperation operation;
    size_t x;
    size_t y;
    size_t width;
    size_t height;
};

class Graphics {
public:
    /// 1024x768, which is set, then 640x480, 800x600, 1024x600, 1280x800 and 1920x1080.
    Graphics();

    /// Offers these modes instead and sets one of them.
    void SetModes(std::vector<Resolution> modes, uint32_t current = 0);

    uint32_t Width() const { return information_.horizontalResolution; }
    uint32_t Height() const { return information_.verticalResolution; }
    /// 0xRRGGBB.
    uint32_t Pixel(size_t x, size_t y) const { return pixels_.at(y * Width() + x) & 0xFFFFFF; }
    /// Row by row, as transferred.
    const std::vector<uint32_t>& Pixels() const { return pixels_; }
    /// Writes the screen as a PNG file, to be looked at.
    void SavePng(const std::string& path) const;

    std::vector<BltRecord> blts;
    /// Told when SetMode sets a mode other than the current one, as the console's driver is.
    std::function<void()> modeChanged;
    Bound<efi::GraphicsOutputProtocol, Graphics> protocol{this};

private:
    Status QueryMode(uint32_t number, size_t* size, efi::GraphicsModeInformation** information);
    Status SetMode(uint32_t number);
    Status Blt(efi::BltPixel* buffer, efi::BltOperation operation, size_t sourceX, size_t sourceY, size_t destinationX,
               size_t destinationY, size_t width, size_t height, size_t bytesPerRow);

    bool Contains(size_t x, size_t y, size_t width, size_t height) const;

    std::vector<Resolution> modes_;
    efi::GraphicsModeInformation information_{};
    efi::GraphicsOutputMode mode_{};
    std::vector<uint32_t> pixels_;
};

}  // namespace ovani::fake
