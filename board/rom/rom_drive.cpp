#include "board/rom/rom_drive.h"

#include "platform/base/bytes.h"
#include "platform/base/device_path.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/uefi/dxe_services.h"
#include "platform/uefi/firmware_volume.h"

namespace ovani::board {
namespace {

/// QEMU has it at a fixed PCI address. A drive of the user's must never be taken for it, whatever that holds.
constexpr uint8_t kRomPciFunctionAndDevice[] = {0x00, 0x10};

efi::DxeServices* Dxe() { return static_cast<efi::DxeServices*>(FindConfigurationTable(efi::DxeServices::kGuid)); }

bool IsRomDevice(efi::Handle handle) {
    const auto path = DevicePath::Of(handle);
    if (!path) return false;
    const auto nodes = path->Nodes();
    return nodes.size() == 2 && nodes.back().Is(efi::kPciNode) &&
           SameBytes(nodes.back().data, kRomPciFunctionAndDevice);
}

Status ReadVolumeLength(efi::BlockIoProtocol& drive, uint64_t& length) {
    const efi::BlockIoMedia& media = *drive.media;
    Bytes block(media.blockSize);
    RETURN_IF_FAILED(drive.ReadBlocks(&drive, media.mediaId, 0, block.size(), block.data()));
    const auto header = ReadAt<efi::FirmwareVolumeHeader>(block);
    if (!header || header->signature != efi::FirmwareVolumeHeader::kSignature) return Status::VolumeCorrupted;
    length = header->length;
    const bool fits = length >= header->headerLength && length <= (media.lastBlock + 1) * media.blockSize;
    return fits ? Status::Success : Status::VolumeCorrupted;
}

}  // namespace

efi::BlockIoProtocol* FindRomDrive() {
    for (efi::Handle handle : HandlesWith<efi::BlockIoProtocol>()) {
        if (IsRomDevice(handle)) return ProtocolOn<efi::BlockIoProtocol>(handle);
    }
    return nullptr;
}

Status LoadRom() {
    efi::BlockIoProtocol* drive = FindRomDrive();
    efi::DxeServices* dxe = Dxe();
    if (!drive || !dxe) return Status::NotFound;

    uint64_t length = 0;
    RETURN_IF_FAILED(ReadVolumeLength(*drive, length));
    const size_t size = AlignUp(length, efi::kPageSize);
    efi::PhysicalAddress address = 0;  // never freed: the volume is read for as long as boot services last
    RETURN_IF_FAILED(Boot().AllocatePages(efi::AllocateType::AnyPages, efi::MemoryType::BootServicesData,
                                          size / efi::kPageSize, &address));
    void* volume = reinterpret_cast<void*>(address);
    RETURN_IF_FAILED(drive->ReadBlocks(drive, drive->media->mediaId, 0, size, volume));

    efi::Handle handle = nullptr;
    RETURN_IF_FAILED(dxe->ProcessFirmwareVolume(volume, length, &handle));
    return HasProtocol(handle, efi::FirmwareVolume2Protocol::kGuid) ? Status::Success : Status::VolumeCorrupted;
}

Status DispatchRom() { return Dxe()->Dispatch(); }

}  // namespace ovani::board
