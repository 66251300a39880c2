#include "post/platform/boot_hooks.h"

#include <cstring>
#include <string>

#include "engine/boot_order/legacy_groups.h"
#include "engine/boot_order/load_options.h"
#include "engine/core/events.h"
#include "platform/base/device_path.h"
#include "platform/base/files.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/variables.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/file_system.h"
#include "platform/uefi/runtime_services.h"
#include "post/boot/launcher.h"

namespace ovani {
namespace {

constexpr Guid kSetUpdateCountGuid = MakeGuid("81C76078-BFDE-4368-9790-570914C01A65");

// IDENTIFY DEVICE words of the settings-preservation feature and of security.
constexpr size_t kSataCapabilitiesWord = 76;
constexpr size_t kSataFeaturesSupportedWord = 78;
constexpr uint16_t kSettingsPreservationSupported = 1 << 6;
constexpr size_t kSecurityStatusWord = 128;
constexpr uint16_t kSecurityEnabled = 1 << 1;
constexpr uint16_t kSecurityLocked = 1 << 2;

// SET FEATURES, disable Serial ATA feature 6: software settings preservation.
constexpr std::array<uint8_t, kAtaCommandBlockSize> DisablePreservationCommand() {
    std::array<uint8_t, kAtaCommandBlockSize> block{};
    block[12] = 0x90;  // features
    block[14] = 0x06;  // sector count, u16
    block[23] = 0xEF;  // command
    return block;
}

bool KeepsSettingsOverReset(const SataBusProtocol::Device& device) {
    const uint16_t* identify = device.identify;
    return identify[kSataCapabilitiesWord] != 0xFFFF &&
           (identify[kSataFeaturesSupportedWord] & kSettingsPreservationSupported) != 0 &&
           (identify[kSecurityStatusWord] & kSecurityEnabled) != 0 &&
           (identify[kSecurityStatusWord] & kSecurityLocked) == 0;
}

// A plain folder name: no separator and no step up, since it is put into a path on every fixed volume.
bool IsPlainDirectoryName(std::u16string_view name) {
    return !name.empty() && name.find(u'\\') == std::u16string_view::npos &&
           name.find(u'/') == std::u16string_view::npos && name.find(u"..") == std::u16string_view::npos;
}

bool IsFixedVolume(efi::Handle volume) {
    const auto* blocks = ProtocolOn<efi::BlockIoProtocol>(volume);
    return blocks && blocks->media && !blocks->media->removableMedia;
}

bool HasFile(efi::Handle volume, const std::u16string& path) {
    File root;
    File file;
    return Succeeded(File::OpenRoot(volume, root)) && Succeeded(root.Open(path, efi::kFileModeRead, file));
}

}  // namespace

void RepeatLegacyBootForGroup() {
    const std::optional<uint16_t> current = ReadVariableAs<uint16_t>(kBootCurrentName, efi::kGlobalVariableGuid);
    if (!current) return;
    const LoadOptionEntry* option = FindBootOption(*current);
    if (!option || !option->IsLegacy() || option->legacyDevices.size() < 2) return;
    efi::LegacyBiosProtocol* bios = LocateLegacyBios();
    if (!bios) return;
    // The priorities set before the first attempt put the group's devices in order.
    const DevicePath path = option->devicePath;
    for (size_t attempt = 1; attempt < option->legacyDevices.size(); ++attempt) {
        bios->LegacyBoot(bios, path.Get(), 0, nullptr);
    }
}

void BootWindowsBootManagerDirect() {
    auto* platform = LocateProtocol<PlatformSetupHookProtocol>();
    if (!platform) return;
    uint8_t buffer[PlatformSetupHookProtocol::kDirectoryBufferSize] = {};
    if (Failed(platform->GetBootManagerDirectory(buffer))) return;
    if (buffer[0] != PlatformSetupHookProtocol::kBootDirectly || !platform->BootBootManagerDirectly()) return;

    std::u16string directory;
    for (size_t at = 1; at + 1 < sizeof(buffer); at += 2) {
        const char16_t c = static_cast<char16_t>(buffer[at] | buffer[at + 1] << 8);
        if (c == 0) break;
        directory.push_back(c);
    }
    if (!IsPlainDirectoryName(directory)) return;
    const std::u16string path = u"EFI\\" + directory + u"\\Boot\\bootmgfw.efi";

    for (const efi::Handle volume : HandlesWith<efi::SimpleFileSystemProtocol>()) {
        if (!IsFixedVolume(volume) || !HasFile(volume, path)) continue;
        std::optional<DevicePath> file = DevicePath::Of(volume);
        if (!file) continue;
        file->AppendFile(path);
        efi::Handle image = nullptr;
        if (Failed(Boot().LoadImage(true, ImageHandle(), file->Get(), nullptr, 0, &image))) continue;
        SignalGuidEvent(kBeforeBootEvent);
        Boot().StartImage(image, nullptr, nullptr);
    }
}

Status CountSetupUpdates() {
    const uint32_t count = ReadVariableAs<uint32_t>(u"SetUpdateCountVar", kSetUpdateCountGuid).value_or(0) + 1;
    return WriteVariable(u"SetUpdateCountVar", kSetUpdateCountGuid, efi::kVariableNvBsRt, BytesOf(count));
}

void DisableDriveSettingsPreservation() {
    static constexpr std::array<uint8_t, kAtaCommandBlockSize> kCommand = DisablePreservationCommand();
    for (const efi::Handle handle : HandlesWith<SataBusProtocol>()) {
        auto* bus = ProtocolOn<SataBusProtocol>(handle);
        if (!bus || !bus->devices) continue;
        for (uint64_t i = 0; i < bus->deviceCount; ++i) {
            if (KeepsSettingsOverReset(bus->devices[i])) bus->ExecuteNonData(bus, &bus->devices[i], kCommand.data());
        }
    }
}

}  // namespace ovani
