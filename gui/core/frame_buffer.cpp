/*
 * Copies pixels between bitmaps and the display through the protocol's Blt call. SetOutput must
 * supply a display first; without one Bounds is empty, and flushing copies nothing. Saving reads
 * the whole display into the backing store, and restoring is an ordinary flush of that store.
 */
#include "gui/core/frame_buffer.h"

#include "platform/uefi/graphics_output.h"

namespace ovani {
namespace {

// Between a part of a picture and the same place on the display.
Status Transfer(efi::GraphicsOutputProtocol* output, efi::BltOperation operation, const kit2d::Bitmap& picture,
                const kit2d::IntRect& rect) {
    auto* pixels = reinterpret_cast<efi::BltPixel*>(const_cast<kit2d::Pixel*>(picture.Pixels().data()));
    const auto x = static_cast<size_t>(rect.left);
    const auto y = static_cast<size_t>(rect.top);
    // The same x and y serve as source and destination, so a picture always lines up with the
    // display's top left corner. The row length lets Blt step through a picture wider than the
    // part.
    return output->Blt(output, pixels, operation, x, y, x, y, static_cast<size_t>(rect.Width()),
                       static_cast<size_t>(rect.Height()), picture.RowBytes());
}

}  // namespace

CFrameBuffer& GetFrameBuffer() {
    static auto* const frameBuffer = new CFrameBuffer;
    return *frameBuffer;
}

void CFrameBuffer::SetOutput(efi::GraphicsOutputProtocol* output) {
    output_ = output;
    backingStore_.Reset();
}

kit2d::IntRect CFrameBuffer::Bounds() const {
    if (!output_) return {};
    const efi::GraphicsModeInformation& mode = *output_->mode->info;
    return {0, 0, static_cast<int>(mode.horizontalResolution), static_cast<int>(mode.verticalResolution)};
}

void CFrameBuffer::SaveFrameBuffer() {
    const kit2d::IntRect display = Bounds();
    if (!backingStore_.Allocate(display.Width(), display.Height())) return;
    // A failed read drops the store, so that a later restore does not show a picture that was
    // never fully read.
    if (Failed(Transfer(output_, efi::BltOperation::VideoToBuffer, backingStore_, display))) backingStore_.Reset();
}

void CFrameBuffer::RestoreFrameBuffer() {
    const kit2d::IntRect all = backingStore_.Bounds();
    FlushFrameBuffer(backingStore_, {&all, 1});
}

void CFrameBuffer::FlushFrameBuffer(const kit2d::Bitmap& picture, std::span<const kit2d::IntRect> rects) {
    // A picture of 1024 x 768 restored to a mode of 800 x 600 is cut to 800 x 600.
    const kit2d::IntRect limit = picture.Bounds().Intersected(Bounds());
    for (const kit2d::IntRect& rect : rects) {
        const kit2d::IntRect part = rect.Intersected(limit);
        if (!part.IsEmpty()) (void)Transfer(output_, efi::BltOperation::BufferToVideo, picture, part);
    }
}

}  // namespace ovani
