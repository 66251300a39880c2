#include "tests/fake/devices/drive.h"

#include <algorithm>

#include "include/protocols/hdd_security.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"

namespace ovani::fake {
namespace {

constexpr uint32_t kPciRootId = 0x0A0341D0;
constexpr efi::Lba kBlockCount = 1 << 20;

DevicePath PartitionPath(DevicePath disk, uint8_t number) {
    constexpr uint8_t kGpt = 2;
    Guid signature = MakeGuid("6B1D5C00-2E7A-4F43-9A51-7C20D48E3B00");
    signature.data4[7] = number;
    ByteWriter node;
    node.U32(1).U64(2048).U64(kBlockCount).Write(signature).U8(kGpt).U8(kGpt);
    return disk.Append(efi::kHardDriveNode, node.View());
}

}  // namespace

DevicePath PciPath(uint8_t device, uint8_t function) {
    return DevicePath()
        .Append(efi::kAcpiNode, ByteWriter().U32(kPciRootId).U32(0).View())
        .Append(efi::kPciNode, Bytes{function, device});
}

DevicePath UsbPath(uint8_t port) { return PciPath(0x03, 0).Append(efi::kUsbNode, Bytes{port, 0}); }

DevicePath SataPath(uint16_t port) {
    return PciPath(0x1F, 2).Append(efi::kSataNode, ByteWriter().U16(port).U16(0xFFFF).U16(0).View());
}

void AnnounceSecurityDrive(const DevicePath& path, HddSecurityProtocol& protocol) {
    efi::Handle handle = nullptr;
    InstallProtocol(handle, efi::DevicePath::kGuid, const_cast<efi::DevicePath*>(path.Get()));
    InstallProtocol(handle, HddSecurityProtocol::kGuid, &protocol);
    InstallProtocol(handle, HddSecurityProtocol::kAnnouncementGuid, nullptr);
}

BlockDevice::BlockDevice(DevicePath devicePath, bool removable, bool isPartition) : path(std::move(devicePath)) {
    media = {1, removable, true, isPartition, false, false, kBlockSize, 0, kBlockCount - 1};
    blockIo_.media = &media;
    blockIo_.Reset = [](efi::BlockIoProtocol*, bool) { return Status::Success; };
    blockIo_.FlushBlocks = [](efi::BlockIoProtocol*) { return Status::Success; };
    blockIo_.ReadBlocks = Thunk<&BlockDevice::ReadBlocks>::Member;
    blockIo_.WriteBlocks = Thunk<&BlockDevice::WriteBlocks>::Member;
    diskIo_.ReadDisk = Thunk<&BlockDevice::ReadDisk>::Member;
    diskIo_.WriteDisk = Thunk<&BlockDevice::WriteDisk>::Member;
}

void BlockDevice::Install() {
    InstallProtocol(handle, efi::DevicePath::kGuid, const_cast<efi::DevicePath*>(path.Get()));
    InstallProtocol(handle, blockIo_);
    InstallProtocol(handle, diskIo_);
}

void BlockDevice::Uninstall() {
    media.mediaPresent = false;
    PoolPtr<Guid*> protocols;
    size_t count = 0;
    if (Failed(Boot().ProtocolsPerHandle(handle, protocols.Out(), &count))) return;
    for (size_t i = 0; i < count; ++i) {
        const Guid protocol = *protocols.Get()[i];
        UninstallProtocol(handle, protocol, ProtocolOn(handle, protocol));
    }
}

Status BlockDevice::CheckAccess(uint32_t mediaId, uint64_t offset, size_t size) const {
    if (!media.mediaPresent) return Status::NoMedia;
    if (mediaId != media.mediaId) return Status::MediaChanged;
    return offset + size <= (media.lastBlock + 1) * kBlockSize ? Status::Success : Status::InvalidParameter;
}

Status BlockDevice::ReadDisk(uint32_t mediaId, uint64_t offset, size_t size, void* buffer) {
    RETURN_IF_FAILED(CheckAccess(mediaId, offset, size));
    const MutableByteSpan to(static_cast<uint8_t*>(buffer), size);
    std::fill(to.begin(), to.end(), 0);
    if (offset < contents.size()) CopyBytes(to, ByteSpan(contents).subspan(offset));
    return Status::Success;
}

Status BlockDevice::WriteDisk(uint32_t mediaId, uint64_t offset, size_t size, const void* buffer) {
    RETURN_IF_FAILED(CheckAccess(mediaId, offset, size));
    if (media.readOnly) return Status::WriteProtected;
    contents.resize(std::max<size_t>(contents.size(), offset + size));
    CopyBytes(MutableByteSpan(contents).subspan(offset), AsBytes(buffer, size));
    return Status::Success;
}

Status BlockDevice::ReadBlocks(uint32_t mediaId, efi::Lba lba, size_t size, void* buffer) {
    return size % kBlockSize != 0 ? Status::BadBufferSize : ReadDisk(mediaId, lba * kBlockSize, size, buffer);
}

Status BlockDevice::WriteBlocks(uint32_t mediaId, efi::Lba lba, size_t size, const void* buffer) {
    return size % kBlockSize != 0 ? Status::BadBufferSize : WriteDisk(mediaId, lba * kBlockSize, size, buffer);
}

Drive::Drive(const DevicePath& path, bool removable, uint8_t number)
    : disk(path, removable, false), partition(PartitionPath(path, number), removable, true) {
    disk.Install();
    partition.Install();
    InstallProtocol(partition.handle, files.protocol);
}

void Drive::Unplug() {
    files.present = false;
    partition.Uninstall();
    disk.Uninstall();
}

}  // namespace ovani::fake
