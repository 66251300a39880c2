// HII Image, and the image record that HII Font draws into.
#pragma once

#include "platform/uefi/graphics_output.h"
#include "platform/uefi/hii.h"

namespace efi {

struct ImageInput {
    uint32_t flags;
    uint16_t width;
    uint16_t height;
    BltPixel* bitmap;
};

struct ImageOutput {
    uint16_t width;
    uint16_t height;
    union {
        BltPixel* bitmap;
        GraphicsOutputProtocol* screen;
    };
};

struct HiiImageProtocol {
    static constexpr Guid kGuid = MakeGuid("31A6406A-6BDF-4E46-B2A2-EBAA89C40920");

    Status (*NewImage)(HiiImageProtocol* self, HiiHandle list, ImageId* id, const ImageInput* image);
    Status (*GetImage)(HiiImageProtocol* self, HiiHandle list, ImageId id, ImageInput* image);
    Status (*SetImage)(HiiImageProtocol* self, HiiHandle list, ImageId id, const ImageInput* image);
    Status (*DrawImage)(HiiImageProtocol* self, uint32_t flags, const ImageInput* image, ImageOutput** target, size_t x,
                        size_t y);
    Status (*DrawImageId)(HiiImageProtocol* self, uint32_t flags, HiiHandle list, ImageId id, ImageOutput** target,
                          size_t x, size_t y);
};

}  // namespace efi
