/*
 * Serves encoded images out of packages that are read from the firmware file by GUID and then kept
 * in memory. A request finds the package, loading it if needed, and looks the image up in the
 * package's directory. The caller receives a pointer into the cached package, not a copy, so
 * releasing a package ends the use of its images.
 */
#include "board/image_package.h"

#include <vector>

#include "include/protocols/image_package.h"
#include "platform/base/firmware_file.h"
#include "platform/base/protocols.h"

namespace ovani::board {
namespace {

struct Package {
    Guid guid;
    Bytes data;
};

// Shared by the protocol's functions. A package stays here until ReleasePackage removes it.
std::vector<Package> loadedPackages;

// The result points into the vector, so use it before the next load or release, either of which
// can move the elements. A failed read isn't remembered, and the next request tries again.
const Package* FindOrLoad(const Guid& guid) {
    for (const Package& package : loadedPackages) {
        if (package.guid == guid) return &package;
    }
    std::optional<Bytes> data = ReadFirmwareSection(guid, efi::SectionType::Raw);
    return data ? &loadedPackages.emplace_back(Package{guid, std::move(*data)}) : nullptr;
}

std::optional<ByteSpan> FindImage(ByteSpan package, uint16_t id) {
    ByteReader directory(package);
    const auto header = directory.Read<ImagePackageHeader>();
    if (header.signature != ImagePackageHeader::kSignature) return std::nullopt;
    for (uint32_t i = 0; i < header.count; ++i) {
        const auto entry = directory.Read<ImagePackageEntry>();
        // Stops when the count promises more entries than the package holds, before the incomplete
        // entry is used. If an id occurs twice, the first entry wins.
        if (directory.Overran()) break;
        if (entry.id == id) return Slice(package, entry.offset, entry.size);
    }
    return std::nullopt;
}

Status GetImage(ImagePackageProtocol*, const Guid* guid, uint16_t id, const uint8_t** data, size_t* size) {
    const Package* package = FindOrLoad(*guid);
    const std::optional<ByteSpan> image = package != nullptr ? FindImage(package->data, id) : std::nullopt;
    // The output parameters are left unwritten when the package or the image isn't found.
    if (!image) return Status::NotFound;
    *data = image->data();
    *size = image->size();
    return Status::Success;
}

// This board keeps every frame as an image of its own.
Status GetSubImage(ImagePackageProtocol* self, const Guid* guid, uint16_t id, uint32_t kind, uint32_t /*index*/,
                   const uint8_t** data, size_t* size) {
    return kind == ImagePackageProtocol::kAnimationFrame ? GetImage(self, guid, id, data, size) : Status::Unsupported;
}

Status LoadPackage(ImagePackageProtocol*, const Guid* guid) {
    return FindOrLoad(*guid) != nullptr ? Status::Success : Status::NotFound;
}

Status ReleasePackage(ImagePackageProtocol*, const Guid* guid) {
    const auto isAskedFor = [guid](const Package& package) { return package.guid == *guid; };
    // Releasing a package that isn't loaded reports NotFound, and so does releasing it a second
    // time.
    return std::erase_if(loadedPackages, isAskedFor) != 0 ? Status::Success : Status::NotFound;
}

// The interface has to outlive its installation, since the firmware hands out its address; hence a
// static object.
ImagePackageProtocol protocol = {
    .GetImage = GetImage, .GetSubImage = GetSubImage, .LoadPackage = LoadPackage, .ReleasePackage = ReleasePackage};

}  // namespace

Status InstallImagePackages() { return InstallProtocol(protocol); }

}  // namespace ovani::board
