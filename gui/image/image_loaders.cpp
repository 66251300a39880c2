#include "gui/image/image_loaders.h"

#include "gui/image/image_decoders.h"
#include "gui/image/streams/resource_stream.h"
#include "platform/base/firmware_file.h"
#include "platform/base/protocols.h"

namespace ovani {
namespace {

// These ids are the frames of two animations, one after the other.
constexpr uint16_t kFirstFrameId = 2385;
constexpr uint16_t kLastFrameId = 2444;
constexpr uint32_t kFramesPerAnimation = 30;

Image Decode(kit2d::Stream& stream) {
    auto bitmap = std::make_shared<kit2d::Bitmap>();
    return CreateImageDecoder(stream)->Decode(stream, *bitmap) ? bitmap : nullptr;
}

Image Decode(ByteSpan file) {
    kit2d::MemoryStream stream(file);
    return Decode(stream);
}

}  // namespace

Image LoadImageFromPath(std::u16string_view path) {
    const std::unique_ptr<ResourceStream> stream = OpenReadStream(path);
    return stream ? Decode(*stream) : nullptr;
}

Image LoadImageFromFv(const Guid& file) {
    const std::optional<Bytes> section = ReadFirmwareSection(file, efi::SectionType::Raw);
    return section ? Decode(*section) : nullptr;
}

Image LoadImageFromPackage(const Guid& package, uint16_t id) {
    auto* packages = LocateProtocol<ImagePackageProtocol>();
    if (packages == nullptr) return nullptr;

    const uint8_t* data = nullptr;
    size_t size = 0;
    const Status status = id >= kFirstFrameId && id <= kLastFrameId
                              ? packages->GetSubImage(packages, &package, id, ImagePackageProtocol::kAnimationFrame,
                                                      (id - kFirstFrameId) % kFramesPerAnimation, &data, &size)
                              : packages->GetImage(packages, &package, id, &data, &size);
    return status == Status::Success && data != nullptr ? Decode(ByteSpan(data, size)) : nullptr;
}

}  // namespace ovani
