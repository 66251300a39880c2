#include "board/update/rom_update.h"

#include "include/firmware_capsule.h"
#include "platform/base/debug.h"
#include "platform/uefi/firmware_volume.h"

namespace ovani::board {
namespace {

constexpr uint64_t kMaxCapsuleSize = 32 << 20;
constexpr uint8_t kErased = 0xFF;

uint64_t DriveSize(const efi::BlockIoProtocol& drive) {
    return (drive.media->lastBlock + 1) * uint64_t{drive.media->blockSize};
}

}  // namespace

CapsuleCheck CheckCapsule(const void* capsule, const ImageVerificationProtocol* verifier,
                          const FirmwareIdentity& running, uint64_t romSize) {
    CapsuleCheck check;
    if (!verifier) {
        check.error = "The board cannot verify firmware images.";
        return check;
    }
    // The header is read first to learn the size; the verifier then checks it together with the rest.
    const auto header = ReadAt<FirmwareCapsuleHeader>(AsBytes(capsule, sizeof(FirmwareCapsuleHeader)));
    if (header->capsuleGuid != FirmwareCapsuleHeader::kGuid || header->imageSize < sizeof(FirmwareCapsuleHeader) ||
        header->imageSize > kMaxCapsuleSize) {
        check.error = "The file is not a firmware capsule.";
        return check;
    }
    const ByteSpan whole = AsBytes(capsule, header->imageSize);
    if (Failed(verifier->Verify(verifier, whole.data(), whole.size()))) {
        check.error = "The signature of the image is not valid.";
        return check;
    }
    if (header->identity.Model() != running.Model()) {
        check.error = "The image is for the model " + header->identity.Model() + ".";
        return check;
    }
    const ByteSpan volume = whole.subspan(header->imageOffset);
    const auto volumeHeader = ReadAt<efi::FirmwareVolumeHeader>(volume);
    if (!volumeHeader || volumeHeader->signature != efi::FirmwareVolumeHeader::kSignature ||
        volumeHeader->length != volume.size() || volume.size() > romSize) {
        check.error = "The firmware volume of the image does not fit the ROM.";
        return check;
    }
    check.identity = header->identity;
    check.volume = volume;
    return check;
}

uint32_t RomWriteCount(const efi::BlockIoProtocol& drive) {
    return static_cast<uint32_t>(AlignUp(DriveSize(drive), kRomWriteChunk) / kRomWriteChunk);
}

std::string WriteRom(efi::BlockIoProtocol& drive, ByteSpan volume, void (*written)(void* context), void* context) {
    const efi::BlockIoMedia& media = *drive.media;
    if (media.readOnly) return "The flash chip is write-protected.";
    if (media.blockSize == 0 || kRomWriteChunk % media.blockSize != 0) return "The flash chip has an odd block size.";
    const uint64_t size = DriveSize(drive);
    if (volume.size() > size) return "The image is larger than the flash chip.";

    Bytes chunk(kRomWriteChunk);
    for (uint64_t offset = 0; offset < size; offset += kRomWriteChunk) {
        const size_t length = static_cast<size_t>(std::min<uint64_t>(kRomWriteChunk, size - offset));
        std::fill(chunk.begin(), chunk.end(), kErased);
        if (offset < volume.size())
            CopyBytes(chunk, volume.subspan(offset, std::min<uint64_t>(length, volume.size() - offset)));
        const Status status = drive.WriteBlocks(&drive, media.mediaId, offset / media.blockSize, length, chunk.data());
        if (Failed(status)) {
            DebugPrint("update driver: writing the ROM at %d: %r\n", offset, status);
            return "Writing the flash chip failed.";
        }
        if (written) written(context);
    }
    if (Failed(drive.FlushBlocks(&drive))) return "The flash chip did not take the last blocks.";
    return {};
}

}  // namespace ovani::board
