#include "tests/fake/devices/graphics.h"

#include <png.h>

#include <algorithm>

#include "platform/base/pool.h"

namespace ovani::fake {
namespace {

constexpr size_t kPixelSize = sizeof(efi::BltPixel);

efi::GraphicsModeInformation Describe(Resolution size) {
    return {0, size.width, size.height, efi::PixelFormat::BlueGreenRedReserved, {}, size.width};
}

}  // namespace

Graphics::Graphics() {
    protocol.QueryMode = Thunk<&Graphics::QueryMode>::Member;
    protocol.SetMode = Thunk<&Graphics::SetMode>::Member;
    protocol.Blt = Thunk<&Graphics::Blt>::Member;
    protocol.mode = &mode_;
    SetModes({{1024, 768}, {640, 480}, {800, 600}, {1024, 600}, {1280, 800}, {1920, 1080}});
}

void Graphics::SetModes(std::vector<Resolution> modes, uint32_t current) {
    modes_ = std::move(modes);
    if (Failed(SetMode(current))) Fail("no such graphics mode");
}

void Graphics::SavePng(const std::string& path) const {
    std::vector<uint32_t> opaque = pixels_;
    for (uint32_t& pixel : opaque) pixel |= 0xFF000000;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = Width();
    image.height = Height();
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, opaque.data(), 0, nullptr)) Fail("cannot write " + path);
}

Status Graphics::QueryMode(uint32_t number, size_t* size, efi::GraphicsModeInformation** information) {
    if (number >= modes_.size() || !size || !information) return Status::InvalidParameter;
    *size = sizeof **information;
    *information = static_cast<efi::GraphicsModeInformation*>(CopyToPool(BytesOf(Describe(modes_[number]))));
    return *information ? Status::Success : Status::OutOfResources;
}

Status Graphics::SetMode(uint32_t number) {
    if (number >= modes_.size()) return Status::Unsupported;
    const bool changes = number != mode_.mode || !mode_.info;
    information_ = Describe(modes_[number]);
    pixels_ = std::vector<uint32_t>(size_t{Width()} * Height());
    mode_ = {static_cast<uint32_t>(modes_.size()),
             number,
             &information_,
             sizeof information_,
             reinterpret_cast<efi::PhysicalAddress>(pixels_.data()),
             pixels_.size() * kPixelSize};
    if (changes && modeChanged) modeChanged();
    return Status::Success;
}

bool Graphics::Contains(size_t x, size_t y, size_t width, size_t height) const {
    return x <= Width() && width <= Width() - x && y <= Height() && height <= Height() - y;
}

Status Graphics::Blt(efi::BltPixel* buffer, efi::BltOperation operation, size_t sourceX, size_t sourceY,
                     size_t destinationX, size_t destinationY, size_t width, size_t height, size_t bytesPerRow) {
    using enum efi::BltOperation;
    const bool reads = operation == VideoToBuffer || operation == VideoToVideo;
    const bool writes = operation != VideoToBuffer;
    if (width == 0 || height == 0 || (reads && !Contains(sourceX, sourceY, width, height)) ||
        (writes && !Contains(destinationX, destinationY, width, height)))
        return Status::InvalidParameter;
    blts.push_back({operation, writes ? destinationX : sourceX, writes ? destinationY : sourceY, width, height});

    if (bytesPerRow == 0) bytesPerRow = width * kPixelSize;
    const auto inBuffer = [&](size_t x, size_t y) {
        return reinterpret_cast<uint8_t*>(buffer) + y * bytesPerRow + x * kPixelSize;
    };
    const auto onScreen = [&](size_t x, size_t y) { return &pixels_[y * Width() + x]; };
    for (size_t i = 0; i < height; ++i) {
        const size_t row = destinationY > sourceY ? height - 1 - i : i;
        if (operation == VideoFill) {
            std::fill_n(onScreen(destinationX, destinationY + row), width, *ReadAt<uint32_t>(BytesOf(*buffer)));
            continue;
        }
        const void* from =
            reads ? static_cast<void*>(onScreen(sourceX, sourceY + row)) : inBuffer(sourceX, sourceY + row);
        void* to = writes ? static_cast<void*>(onScreen(destinationX, destinationY + row))
                          : inBuffer(destinationX, destinationY + row);
        std::memmove(to, from, width * kPixelSize);
    }
    return Status::Success;
}

}  // namespace ovani::fake
