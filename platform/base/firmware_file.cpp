#include "platform/base/firmware_file.h"

#include "platform/base/device_path.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/uefi/loaded_image.h"

namespace ovani {
namespace {

std::optional<Guid> FileNameOf(const efi::LoadedImageProtocol& image) {
    const auto path = DevicePath::Copy(image.filePath);
    const auto node = path ? path->Find(efi::kFirmwareFileNode) : std::nullopt;
    return node ? ReadAt<Guid>(node->data) : std::nullopt;
}

}  // namespace

std::optional<Bytes> ReadFirmwareSection(efi::FirmwareVolume2Protocol& volume, const Guid& file, efi::SectionType type,
                                         size_t instance) {
    PoolPtr<void> buffer;
    size_t size = 0;
    uint32_t authentication = 0;
    if (Failed(volume.ReadSection(&volume, &file, type, instance, buffer.Out(), &size, &authentication)))
        return std::nullopt;
    return ToBytes(AsBytes(buffer.Get(), size));
}

std::optional<Bytes> ReadFirmwareSection(const Guid& file, efi::SectionType type, size_t instance) {
    for (efi::Handle handle : HandlesWith<efi::FirmwareVolume2Protocol>()) {
        auto* volume = ProtocolOn<efi::FirmwareVolume2Protocol>(handle);
        if (auto section = ReadFirmwareSection(*volume, file, type, instance)) return section;
    }
    return std::nullopt;
}

std::optional<Bytes> ReadOwnFreeformSection(efi::Handle image, const Guid& subType) {
    const auto* loaded = ProtocolOn<efi::LoadedImageProtocol>(image);
    if (!loaded) return std::nullopt;
    auto* volume = ProtocolOn<efi::FirmwareVolume2Protocol>(loaded->deviceHandle);
    const auto file = FileNameOf(*loaded);
    if (!volume || !file) return std::nullopt;

    for (size_t instance = 0;; ++instance) {
        const auto section = ReadFirmwareSection(*volume, *file, efi::SectionType::FreeformSubtypeGuid, instance);
        if (!section) return std::nullopt;
        ByteReader reader(*section);
        if (reader.Read<Guid>() == subType) return ToBytes(reader.Rest());
    }
}

}  // namespace ovani
