#include "gui/image/streams/device_kinds.h"

#include "platform/base/device_path.h"
#include "platform/base/files.h"
#include "platform/base/firmware_file.h"
#include "platform/base/format.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/base/strings.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/firmware_volume_block.h"
#include "platform/uefi/load_file.h"

namespace ovani {
namespace {

class FileSystemFile final : public DeviceFile {
public:
    FileSystemFile(File file, uint64_t size) : DeviceFile(size), file_(std::move(file)) {}

private:
    Status ReadAt(uint64_t, MutableByteSpan buffer, size_t& count) override { return file_.Read(buffer, count); }
    Status OnSeek(uint64_t position) override { return file_.Seek(position); }

    File file_;
};

class FirmwareFile final : public DeviceFile {
public:
    explicit FirmwareFile(Bytes data) : DeviceFile(data.size()), data_(std::move(data)) {}

private:
    Status ReadAt(uint64_t position, MutableByteSpan buffer, size_t&) override {
        CopyBytes(buffer, ByteSpan(data_).subspan(position));
        return Status::Success;
    }

    Bytes data_;
};

class MemoryRange final : public DeviceFile {
public:
    MemoryRange(uint64_t address, uint64_t size) : DeviceFile(size), address_(address) {}

private:
    Status ReadAt(uint64_t position, MutableByteSpan buffer, size_t&) override {
        CopyBytes(buffer, AsBytes(reinterpret_cast<const void*>(address_ + position), buffer.size()));
        return Status::Success;
    }

    uint64_t address_;
};

class BlockRange final : public DeviceFile {
public:
    BlockRange(efi::DiskIoProtocol& disk, uint32_t mediaId, uint64_t start, uint64_t size)
        : DeviceFile(size), disk_(disk), mediaId_(mediaId), start_(start) {}

private:
    Status ReadAt(uint64_t position, MutableByteSpan buffer, size_t&) override {
        return disk_.ReadDisk(&disk_, mediaId_, start_ + position, buffer.size(), buffer.data());
    }

    efi::DiskIoProtocol& disk_;
    uint32_t mediaId_;
    uint64_t start_;
};

// Delivers its image only whole, so it has no position. Asking for the size may start a download, so opening does not.
class LoadFileDevice final : public DeviceFile {
public:
    LoadFileDevice(efi::LoadFileProtocol& device, DevicePath path)
        : DeviceFile(0), device_(device), path_(std::move(path)) {}

    uint64_t Size() const override {
        size_t size = 0;
        return Load(size, nullptr) == Status::BufferTooSmall ? size : 0;
    }

    Status Read(MutableByteSpan buffer, size_t& count) override {
        count = buffer.size();
        const Status status = count > Size() ? Status::EndOfFile : ReadAt(0, buffer, count);
        if (Failed(status)) count = 0;
        return status;
    }

    Status Seek(int64_t, SeekOrigin) override { return Status::Unsupported; }

private:
    Status ReadAt(uint64_t, MutableByteSpan buffer, size_t& count) override { return Load(count, buffer.data()); }
    Status Load(size_t& size, void* buffer) const {
        return device_.LoadFile(&device_, path_.Get(), /*bootPolicy=*/false, &size, buffer);
    }

    efi::LoadFileProtocol& device_;
    DevicePath path_;
};

// The length of a range that lies within `limit` bytes.
std::optional<uint64_t> LengthWithin(ByteRange range, uint64_t limit) {
    if (range.start > limit || range.length > limit - range.start) return std::nullopt;
    return range.length != 0 ? range.length : limit - range.start;
}

std::u16string WithoutHyphens(std::u16string text) {
    std::erase(text, u'-');
    return text;
}

bool IsNamed(efi::FirmwareVolume2Protocol& volume, const Guid& file, std::u16string_view name) {
    const std::u16string digits = WithoutHyphens(Format(u"%g", file));
    const std::u16string typed = WithoutHyphens(std::u16string(name));
    if (StartsWithIgnoringCase(digits, typed) || StartsWithIgnoringCase(typed, digits)) return true;
    const std::optional<Bytes> section = ReadFirmwareSection(volume, file, efi::SectionType::UserInterface);
    return section && EqualsIgnoringCase(TextFromBytes(*section), name);
}

std::optional<Guid> FindFirmwareFile(efi::FirmwareVolume2Protocol& volume, std::u16string_view name) {
    Bytes key(volume.keySize);
    for (;;) {
        auto type = efi::FvFileType::All;
        Guid file{};
        uint32_t attributes = 0;
        size_t size = 0;
        if (Failed(volume.GetNextFile(&volume, key.data(), &type, &file, &attributes, &size))) return std::nullopt;
        if (IsNamed(volume, file, name)) return file;
    }
}

std::optional<Bytes> ReadWholeFile(efi::FirmwareVolume2Protocol& volume, const Guid& file) {
    PoolPtr<void> data;
    size_t size = 0;
    efi::FvFileType type{};
    uint32_t attributes = 0;
    uint32_t authentication = 0;
    if (Failed(volume.ReadFile(&volume, &file, data.Out(), &size, &type, &attributes, &authentication))) {
        return std::nullopt;
    }
    return ToBytes(AsBytes(data.Get(), size));
}

}  // namespace

std::unique_ptr<DeviceFile> OpenFileSystemFile(efi::Handle volume, std::u16string_view path, uint64_t mode) {
    File root;
    File file;
    FileDetails details;
    if (Failed(File::OpenRoot(volume, root)) || Failed(root.Open(path.empty() ? u"\\" : path, mode, file)) ||
        Failed(file.GetDetails(details))) {
        return nullptr;
    }
    return std::make_unique<FileSystemFile>(std::move(file), details.size);
}

std::unique_ptr<DeviceFile> OpenFirmwareFile(efi::Handle volume, std::u16string_view name, efi::SectionType section) {
    auto* files = ProtocolOn<efi::FirmwareVolume2Protocol>(volume);
    const std::optional<Guid> file = files != nullptr ? FindFirmwareFile(*files, name) : std::nullopt;
    if (!file) return nullptr;
    std::optional<Bytes> data =
        section == efi::SectionType::All ? ReadWholeFile(*files, *file) : ReadFirmwareSection(*files, *file, section);
    return data ? std::make_unique<FirmwareFile>(std::move(*data)) : nullptr;
}

std::unique_ptr<DeviceFile> OpenWholeFirmwareVolume(efi::Handle volume) {
    auto* blocks = ProtocolOn<efi::FirmwareVolumeBlockProtocol>(volume);
    efi::PhysicalAddress base = 0;
    if (blocks == nullptr || Failed(blocks->GetPhysicalAddress(blocks, &base))) return nullptr;

    uint64_t size = 0;
    size_t blockSize = 0;
    size_t count = 0;
    for (efi::Lba lba = 0; Succeeded(blocks->GetBlockSize(blocks, lba, &blockSize, &count)) && count != 0;
         lba += count) {
        size += blockSize * count;
    }
    return std::make_unique<MemoryRange>(base, size);
}

std::unique_ptr<DeviceFile> OpenMemoryRange(ByteRange range) {
    const std::optional<uint64_t> length = LengthWithin(range, UINT64_MAX);
    return length ? std::make_unique<MemoryRange>(range.start, *length) : nullptr;
}

std::unique_ptr<DeviceFile> OpenBlockRange(efi::Handle device, ByteRange range) {
    const auto* blocks = ProtocolOn<efi::BlockIoProtocol>(device);
    auto* disk = ProtocolOn<efi::DiskIoProtocol>(device);
    if (blocks == nullptr || disk == nullptr) return nullptr;
    const efi::BlockIoMedia& media = *blocks->media;
    const std::optional<uint64_t> length = LengthWithin(range, (media.lastBlock + 1) * media.blockSize);
    return length ? std::make_unique<BlockRange>(*disk, media.mediaId, range.start, *length) : nullptr;
}

std::unique_ptr<DeviceFile> OpenLoadFileDevice(efi::Handle device) {
    auto* loader = ProtocolOn<efi::LoadFileProtocol>(device);
    std::optional<DevicePath> path = DevicePath::Of(device);
    return loader != nullptr && path ? std::make_unique<LoadFileDevice>(*loader, std::move(*path)) : nullptr;
}

}  // namespace ovani
