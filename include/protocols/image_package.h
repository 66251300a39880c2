// The board's pictures. A package, named by a GUID, holds encoded images (PNG, JPEG or BMP) under 16-bit ids.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

/// The package of the graphical setup.
inline constexpr Guid kDefaultImagePackage = MakeGuid("CC5840D2-D8EA-459E-BAF4-349AC710EBBE");

struct ImagePackageProtocol {
    static constexpr Guid kGuid = MakeGuid("DE97C321-8C29-4AA7-8543-18F4C3949A18");

    /// The one kind of sub-image: a frame of an animation.
    static constexpr uint32_t kAnimationFrame = 28;

    /// `*data` belongs to the board and stays valid until the package is released.
    Status (*GetImage)(ImagePackageProtocol* self, const Guid* package, uint16_t id, const uint8_t** data,
                       size_t* size);
    /// The same for the image `id`, which is frame `index` of its animation.
    Status (*GetSubImage)(ImagePackageProtocol* self, const Guid* package, uint16_t id, uint32_t kind, uint32_t index,
                          const uint8_t** data, size_t* size);
    efi::UnusedMember reserved2[14];
    Status (*LoadPackage)(ImagePackageProtocol* self, const Guid* package);
    efi::UnusedMember reserved17;
    Status (*ReleasePackage)(ImagePackageProtocol* self, const Guid* package);
};
static_assert(offsetof(ImagePackageProtocol, LoadPackage) == 16 * 8);
static_assert(offsetof(ImagePackageProtocol, ReleasePackage) == 18 * 8);

}  // namespace ovani
