// Graphics Output: video modes and block transfers to and from the screen.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

enum class PixelFormat : uint32_t { RedGreenBlueReserved, BlueGreenRedReserved, BitMask, BltOnly };
enum class BltOperation : uint32_t { VideoFill, VideoToBuffer, BufferToVideo, VideoToVideo };

struct BltPixel {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t reserved;
};

struct GraphicsModeInformation {
    uint32_t version;
    uint32_t horizontalResolution;
    uint32_t verticalResolution;
    PixelFormat pixelFormat;
    uint32_t pixelMasks[4];
    uint32_t pixelsPerScanLine;
};

struct GraphicsOutputMode {
    uint32_t maxMode;
    uint32_t mode;
    GraphicsModeInformation* info;
    size_t sizeOfInfo;
    PhysicalAddress frameBufferBase;
    size_t frameBufferSize;
};

struct GraphicsOutputProtocol {
    static constexpr Guid kGuid = MakeGuid("9042A9DE-23DC-4A38-96FB-7ADED080516A");

    /// `*info` is a pool buffer that the caller frees.
    Status (*QueryMode)(GraphicsOutputProtocol* self, uint32_t mode, size_t* sizeOfInfo,
                        GraphicsModeInformation** info);
    Status (*SetMode)(GraphicsOutputProtocol* self, uint32_t mode);
    Status (*Blt)(GraphicsOutputProtocol* self, BltPixel* buffer, BltOperation operation, size_t sourceX,
                  size_t sourceY, size_t destinationX, size_t destinationY, size_t width, size_t height,
                  size_t bytesPerRow);
    GraphicsOutputMode* mode;
};

}  // namespace efi
