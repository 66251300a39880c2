#include "gui/image/pixel_block.h"

namespace ovani {

Status PixelBlock::Prepare(uint32_t width, uint32_t height) {
    const uint64_t count = uint64_t{width} * height;
    if (count == 0 || count >= kPixelLimit) return Status::Unsupported;
    width_ = width;
    height_ = height;
    pixels_ = {};

    if (given_) {
        if (given_->size() < count) return Status::BufferTooSmall;
        pixels_ = given_->first(count);
        return Status::Success;
    }
    owned_.reset(static_cast<efi::BltPixel*>(std::calloc(count, sizeof(efi::BltPixel))));
    if (!owned_) return Status::OutOfResources;
    pixels_ = {owned_.get(), count};
    return Status::Success;
}

}  // namespace ovani
