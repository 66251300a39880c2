// An on-screen keyboard that another driver of the platform may offer. It draws itself through a graphics-output
// interface and reads a pointer, both of which its user supplies. Positions and sizes are screen pixels.
#pragma once

#include "platform/uefi/types.h"

namespace efi {
struct GraphicsOutputProtocol;
}

namespace ovani {

struct BoardMouseProtocol;

struct OnScreenKeyboardProtocol {
    static constexpr Guid kGuid = MakeGuid("96FD60F3-0BC8-4A11-84F1-2EB1CB5BA5A3");
    using Self = OnScreenKeyboardProtocol;

    Status (*Start)(Self* self);
    void* reserved1[2];
    Status (*Show)(Self* self);
    Status (*Hide)(Self* self);
    void* reserved2[2];
    /// 0 when editing ends, 1 for decimal numbers, 3 for text.
    Status (*SetLayout)(Self* self, uint32_t layout);
    Status (*GetSize)(Self* self, uint32_t* width, uint32_t* height);
    Status (*SetPosition)(Self* self, uint32_t reserved, uint32_t top, uint32_t left);
    Status (*GetPosition)(Self* self, uint32_t reserved, uint32_t* top, uint32_t* left);
    /// Null takes the pointer away.
    Status (*SetPointer)(Self* self, BoardMouseProtocol* pointer);
    uint8_t visible;
    Status (*Stop)(Self* self);
    /// Null detaches the keyboard.
    Status (*RegisterGraphics)(Self* self, efi::GraphicsOutputProtocol* output, size_t count);
    void* reserved3;
    /// Fills a pool buffer with the whole picture, 32 bits a pixel, or puts another such buffer in its place.
    Status (*CopyFrame)(Self* self, void** buffer);
};
static_assert(offsetof(OnScreenKeyboardProtocol, visible) == 96 &&
              offsetof(OnScreenKeyboardProtocol, CopyFrame) == 128);

}  // namespace ovani
