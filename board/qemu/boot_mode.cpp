#include "board/qemu/boot_mode.h"

#include <string_view>
#include <vector>

#include "board/rom/rom_drive.h"
#include "include/firmware_capsule.h"
#include "platform/base/bytes.h"
#include "platform/base/debug.h"
#include "platform/base/services.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/hob.h"

namespace ovani::board {
namespace {

constexpr uint16_t kSelectorPort = 0x510;
constexpr uint16_t kDataPort = 0x511;
constexpr uint16_t kDirectorySelector = 0x19;
/// Size, selector, a reserved word and the name.
constexpr size_t kEntrySize = 64;
constexpr uint32_t kMaxFiles = 4096;
/// More than any ROM; a larger file is not taken.
constexpr uint32_t kMaxCapsuleSize = 32 << 20;

struct FwCfgFile {
    uint32_t size;
    uint16_t selector;
};

void Select(uint16_t selector) { NativeHardware().WritePort(kSelectorPort, AccessWidth::Word, selector); }

void ReadInto(MutableByteSpan bytes) {
    for (uint8_t& byte : bytes) byte = NativeHardware().ReadPort8(kDataPort);
}

std::optional<FwCfgFile> FindFile(std::string_view wanted) {
    Select(kDirectorySelector);
    uint8_t countField[4];
    ReadInto(countField);
    const uint32_t count = ByteReader(countField).U32BigEndian();
    for (uint32_t i = 0; i < count && i < kMaxFiles; ++i) {
        uint8_t entry[kEntrySize];
        ReadInto(entry);
        ByteReader fields(entry);
        const uint32_t size = fields.U32BigEndian();
        const uint16_t selector = fields.U16BigEndian();
        fields.Skip(2);
        const ByteSpan nameField = fields.Rest();
        const std::string_view name(reinterpret_cast<const char*>(nameField.data()), nameField.size());
        if (name.substr(0, name.find('\0')) == wanted) return FwCfgFile{size, selector};
    }
    return std::nullopt;
}

std::optional<Bytes> ReadFile(std::string_view name, uint32_t maxSize) {
    const auto file = FindFile(name);
    if (!file || file->size > maxSize) return std::nullopt;
    Bytes contents(file->size);
    Select(file->selector);
    ReadInto(contents);
    return contents;
}

/// Copied into pages that last, where the hand-off list can point.
std::optional<efi::PhysicalAddress> Keep(ByteSpan bytes) {
    efi::PhysicalAddress address = 0;
    const size_t pages = AlignUp(bytes.size(), efi::kPageSize) / efi::kPageSize;
    if (Failed(Boot().AllocatePages(efi::AllocateType::AnyPages, efi::MemoryType::BootServicesData, pages, &address)))
        return std::nullopt;
    CopyBytes(MutableByteSpan(reinterpret_cast<uint8_t*>(address), bytes.size()), bytes);
    return address;
}

/// A copy of the list with the new mode, and a capsule block before its end when there is a capsule.
void ReplaceHandoffList(efi::BootMode mode, std::optional<Bytes> capsule) {
    auto* list = static_cast<uint8_t*>(FindConfigurationTable(efi::kHobListGuid));
    if (!list) return;
    size_t length = 0;
    for (const uint8_t* at = list;; at += reinterpret_cast<const efi::HobHeader*>(at)->length) {
        const auto* header = reinterpret_cast<const efi::HobHeader*>(at);
        if (header->type == efi::HobType::EndOfList || header->length == 0) {
            length = static_cast<size_t>(at - list);
            break;
        }
    }
    ByteWriter copy;
    copy.Append(AsBytes(list, length));
    if (capsule) {
        const auto base = Keep(*capsule);
        if (base)
            copy.Write(efi::CapsuleHob{{efi::HobType::Capsule, sizeof(efi::CapsuleHob), 0}, *base, capsule->size()});
    }
    copy.Write(efi::HobHeader{efi::HobType::EndOfList, sizeof(efi::HobHeader), 0});
    Bytes bytes = copy.Take();
    reinterpret_cast<efi::HandoffHob*>(bytes.data())->bootMode = mode;
    const auto kept = Keep(bytes);
    if (!kept) return;
    reinterpret_cast<efi::HandoffHob*>(*kept)->endOfHobList = *kept + bytes.size() - sizeof(efi::HobHeader);
    Boot().InstallConfigurationTable(&efi::kHobListGuid, reinterpret_cast<void*>(*kept));
}

/// A capsule is applied once: when the ROM holds its volume, the machine starts as usual, as a board does once the
/// capsule is gone from memory after the reset.
bool IsInRom(ByteSpan capsule) {
    const auto header = ReadAt<FirmwareCapsuleHeader>(capsule);
    efi::BlockIoProtocol* drive = FindRomDrive();
    if (!header || header->imageOffset > capsule.size() || !drive) return false;
    const ByteSpan volume = capsule.subspan(header->imageOffset);
    const uint32_t blockSize = drive->media->blockSize;
    Bytes rom(AlignUp(volume.size(), blockSize));
    if (rom.size() > (drive->media->lastBlock + 1) * blockSize ||
        Failed(drive->ReadBlocks(drive, drive->media->mediaId, 0, rom.size(), rom.data()))) {
        return false;
    }
    return SameBytes(ByteSpan(rom).first(volume.size()), volume);
}

}  // namespace

void ApplyBootModeStrap() {
    const auto strap = ReadFile("opt/ovani/boot-mode", 64);
    if (!strap) return;
    const std::string_view text(reinterpret_cast<const char*>(strap->data()), strap->size());
    if (text.starts_with("flash-update")) {
        auto capsule = ReadFile("opt/ovani/capsule", kMaxCapsuleSize);
        if (capsule && IsInRom(*capsule)) {
            DebugPrint("board: the capsule is in the ROM already\n");
            return;
        }
        DebugPrint("board: flash-update boot mode, capsule of %d bytes\n", capsule ? capsule->size() : 0);
        ReplaceHandoffList(efi::BootMode::FlashUpdate, std::move(capsule));
    } else if (text.starts_with("recovery")) {
        DebugPrint("board: recovery boot mode\n");
        ReplaceHandoffList(efi::BootMode::Recovery, std::nullopt);
    }
}

}  // namespace ovani::board
