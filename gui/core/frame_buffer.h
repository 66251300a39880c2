// The display, behind the Graphics Output protocol. It can be saved and restored around anything that takes it over.
#pragma once

#include <span>

#include "kit2d/bitmap.h"

namespace efi {
struct GraphicsOutputProtocol;
}

namespace ovani {

class CFrameBuffer {
public:
    // Null lets go of the display. Either way a saved picture is dropped.
    void SetOutput(efi::GraphicsOutputProtocol* output);
    efi::GraphicsOutputProtocol* GetOutput() const { return output_; }
    // Of the present mode.
    kit2d::IntRect Bounds() const;

    void SaveFrameBuffer();
    // After a change of mode, restores as much as fits. The saved picture is kept.
    void RestoreFrameBuffer();
    // Copies parts of a picture to the same places on the display.
    void FlushFrameBuffer(const kit2d::Bitmap& picture, std::span<const kit2d::IntRect> rects);

private:
    efi::GraphicsOutputProtocol* output_ = nullptr;
    kit2d::Bitmap backingStore_;
};

CFrameBuffer& GetFrameBuffer();

}  // namespace ovani
