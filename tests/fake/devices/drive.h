// A drive with one partition, as the platform's drivers present it: a handle for the whole disk, and one for the
// partition that also has the file system.
#pragma once

#include "platform/base/device_path.h"
#include "platform/uefi/block_io.h"
#include "tests/fake/devices/file_system.h"

namespace ovani {
struct HddSecurityProtocol;
}

namespace ovani::fake {

/// PciRoot(0x0)/Pci(device,function)
DevicePath PciPath(uint8_t device, uint8_t function);
DevicePath UsbPath(uint8_t port);
DevicePath SataPath(uint16_t port);

/// Puts a drive's ATA security on a handle of its own with the drive's path, and announces it as the platform does.
void AnnounceSecurityDrive(const DevicePath& path, HddSecurityProtocol& protocol);

/// Block I/O and Disk I/O on a handle of their own.
class BlockDevice {
public:
    static constexpr uint32_t kBlockSize = 512;

    BlockDevice(DevicePath devicePath, bool removable, bool isPartition);
    BlockDevice(const BlockDevice&) = delete;

    void Install();
    /// Takes every protocol off the handle.
    void Uninstall();

    const DevicePath path;
    efi::Handle handle = nullptr;
    efi::BlockIoMedia media{};
    /// The start of the medium; the rest reads as zeros. It has nothing to do with the files.
    Bytes contents;

private:
    Status ReadDisk(uint32_t mediaId, uint64_t offset, size_t size, void* buffer);
    Status WriteDisk(uint32_t mediaId, uint64_t offset, size_t size, const void* buffer);
    Status ReadBlocks(uint32_t mediaId, efi::Lba lba, size_t size, void* buffer);
    Status WriteBlocks(uint32_t mediaId, efi::Lba lba, size_t size, const void* buffer);
    Status CheckAccess(uint32_t mediaId, uint64_t offset, size_t size) const;

    Bound<efi::BlockIoProtocol, BlockDevice> blockIo_{this};
    Bound<efi::DiskIoProtocol, BlockDevice> diskIo_{this};
};

class Drive {
public:
    /// `number` makes the signature of the partition unique.
    Drive(const DevicePath& path, bool removable, uint8_t number);

    /// The full device path of a file on the partition.
    DevicePath PathOf(std::u16string_view file) const { return DevicePath(partition.path).AppendFile(file); }
    void Unplug();

    BlockDevice disk;
    BlockDevice partition;
    FileSystem files;
};

}  // namespace ovani::fake
