/*
 * Walks the handles that carry the simple file system protocol and names each after its place in
 * that walk. `LoadVolumeList` replaces the shared list behind `Volumes`, so references to its
 * entries do not outlast a reload. `ParseVolumeIndex` goes the other way, from a path back to the
 * place in the list.
 */
#include "setupui/files/volumes.h"

#include "platform/base/device_path.h"
#include "platform/base/files.h"
#include "platform/base/format.h"
#include "platform/base/protocols.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

constexpr uint64_t kMebibyte = 1 << 20;

VolumeList loaded;

/// A disc does not count, nor a USB device that is reached through another kind of bus.
bool IsOnUsb(efi::Handle volume) {
    const auto path = DevicePath::Of(volume);
    if (!path) return false;
    bool onUsb = false;
    for (const DevicePathNode& node : path->Nodes()) {
        if (node.Is(efi::kCdRomNode)) return false;
        if (node.Is(efi::kUsbNode)) {
            onUsb = true;
        } else if (node.type == efi::DevicePathType::Messaging) {
            // A messaging node of another bus ends the walk with what was found so far: USB ahead
            // of it gives true, SATA ahead of USB gives false.
            break;
        }
    }
    return onUsb;
}

std::optional<uint64_t> SizeInMebibytes(efi::Handle volume) {
    File root;
    Bytes bytes;
    if (Failed(File::OpenRoot(volume, root)) || Failed(root.GetInfo(efi::FileSystemInfo::kGuid, bytes))) {
        return std::nullopt;
    }
    const auto info = ReadAt<efi::FileSystemInfo>(bytes);
    if (!info) return std::nullopt;
    // Rounds down: 1,572,864 bytes give 1.
    return info->volumeSize / kMebibyte;
}

std::u16string_view TrimCharacter(std::u16string_view text, char16_t character) {
    while (text.starts_with(character)) text.remove_prefix(1);
    while (text.ends_with(character)) text.remove_suffix(1);
    return text;
}

}  // namespace

std::vector<Volume> VolumeList::OnUsb() const {
    std::vector<Volume> found;
    for (const Volume& volume : all) {
        if (volume.onUsb) found.push_back(volume);
    }
    return found;
}

VolumeList EnumerateVolumes() {
    VolumeList list;
    size_t usbCount = 0;
    for (efi::Handle handle : HandlesWith<efi::SimpleFileSystemProtocol>()) {
        const size_t index = list.all.size();
        const auto size = SizeInMebibytes(handle);
        Volume& volume = list.all.emplace_back();
        volume.handle = handle;
        volume.onUsb = IsOnUsb(handle);
        volume.name = Format(u"fs%d:\\", index);
        volume.sizedName = size ? Format(u"fs%d:\\ [%d MB]", index, *size) : volume.name;
        if (!volume.onUsb) continue;
        // A volume whose size cannot be read falls back to the plain name, yet still takes a USB
        // number.
        volume.usbSizedName = size ? Format(u"fs%d:\\ [USB %d MB]", usbCount, *size) : volume.name;
        ++usbCount;
    }
    return list;
}

const VolumeList& Volumes() { return loaded; }

Status LoadVolumeList() {
    loaded = EnumerateVolumes();
    return loaded.all.empty() ? Status::Unsupported : Status::Success;
}

void FreeVolumeList() { loaded = {}; }

std::optional<uint64_t> ParseVolumeIndex(std::u16string_view path) {
    uint64_t index = 0;
    // "fs12:\efi" is cut to "fs12", then to "s12" and "12"; without a colon the whole text is
    // used. Reading stops at the first character that is no digit, and text without digits gives
    // 0.
    for (const char16_t c : Trim(TrimCharacter(TrimCharacter(path.substr(0, path.find(u':')), u'f'), u's'))) {
        if (!IsDigit(c)) break;
        if (__builtin_mul_overflow(index, 10, &index) || __builtin_add_overflow(index, c - u'0', &index)) {
            return std::nullopt;
        }
    }
    return index;
}

}  // namespace ovani
