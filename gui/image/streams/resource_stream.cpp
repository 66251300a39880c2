#include "gui/image/streams/resource_stream.h"

#include <algorithm>

#include "gui/image/streams/device_kinds.h"
#include "kit2d/typeface.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"
#include "platform/uefi/file_system.h"
#include "platform/uefi/loaded_image.h"

namespace ovani {
namespace {

constexpr std::u16string_view kFileScheme = u"file://";
constexpr std::u16string_view kBuiltInFontName = u"DroidSans.ttf";

// "fs", a number, ":\" and more.
bool NamesItsFileSystem(std::u16string_view path) {
    if (!StartsWithIgnoringCase(path, u"fs")) return false;
    path.remove_prefix(2);
    const size_t digits = static_cast<size_t>(std::find_if_not(path.begin(), path.end(), IsDigit) - path.begin());
    path.remove_prefix(digits);
    return digits != 0 && path.starts_with(u":\\") && path.size() > 2;
}

std::unique_ptr<DeviceFile> FindFile(std::u16string_view path, uint64_t mode) {
    const std::u16string fromRoot = u'\\' + std::u16string(path);
    const auto* image = ProtocolOn<efi::LoadedImageProtocol>(ImageHandle());
    const efi::Handle ownDevice = image != nullptr ? image->deviceHandle : nullptr;

    std::unique_ptr<DeviceFile> file = OpenFileSystemFile(ownDevice, fromRoot, mode);
    if (!file && NamesItsFileSystem(path)) file = OpenDeviceFile(path, mode, efi::SectionType::All);
    for (const efi::Handle volume : HandlesWith<efi::SimpleFileSystemProtocol>()) {
        if (!file && volume != ownDevice) file = OpenFileSystemFile(volume, fromRoot, mode);
    }
    return file;
}

}  // namespace

size_t ResourceStream::Read(MutableByteSpan buffer) {
    size_t count = 0;
    return Succeeded(file_->Read(buffer, count)) ? count : 0;
}

Status ResourceStream::Seek(int64_t offset, SeekOrigin origin) {
    if (kind_ == Kind::DeviceFile) return file_->Seek(offset, origin);
    return Failed(file_->Seek(origin == SeekOrigin::End ? 0 : offset, origin)) ? Status::InvalidParameter
                                                                               : Status::Success;
}

std::unique_ptr<ResourceStream> OpenResourceStream(std::u16string_view name, uint64_t mode) {
    if (name == kBuiltInFontName) {
        const ByteSpan font = kit2d::BuiltInFont();
        return std::make_unique<ResourceStream>(
            ResourceStream::Kind::Memory, OpenMemoryRange({reinterpret_cast<uintptr_t>(font.data()), font.size()}));
    }
    if (!StartsWithIgnoringCase(name, kFileScheme)) return nullptr;
    auto file = FindFile(name.substr(kFileScheme.size()), mode & (efi::kFileModeRead | efi::kFileModeWrite));
    return file ? std::make_unique<ResourceStream>(ResourceStream::Kind::DeviceFile, std::move(file)) : nullptr;
}

std::unique_ptr<ResourceStream> OpenReadStream(std::u16string_view name) {
    return OpenResourceStream(name, efi::kFileModeRead);
}

}  // namespace ovani
