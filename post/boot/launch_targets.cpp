// The ways of naming what is to be launched: by option number, by menu position, by firmware file and by path.
#include "engine/core/hooks.h"
#include "platform/base/debug.h"
#include "platform/base/protocols.h"
#include "platform/base/variables.h"
#include "platform/uefi/file_system.h"
#include "platform/uefi/firmware_volume.h"
#include "post/boot/entries.h"
#include "post/boot/launcher.h"
#include "post/boot/legacy_order.h"
#include "post/flow/flow_state.h"

namespace ovani {
namespace {

Status BootAsCurrent(const LoadOptionEntry& option) {
    const uint16_t number = option.number;
    DebugPrint("Booting Boot%04X: %s\n", number, option.description);
    WriteVariable(kBootCurrentName, efi::kGlobalVariableGuid, efi::kVariableBsRt, BytesOf(number));
    const Status status = LaunchLoadOption(option.devicePath, option.optionalData, ReportFailure::Yes);
    DeleteVariable(kBootCurrentName, efi::kGlobalVariableGuid);
    DebugPrint("Boot%04X returned: %r\n", number, status);
    return status;
}

Status LaunchFromFirstVolume(const Guid& volumeProtocol, const DevicePath& file) {
    Status status = Status::Unsupported;
    for (const efi::Handle volume : HandlesWith(volumeProtocol)) {
        std::optional<DevicePath> path = DevicePath::Of(volume);
        if (!path) continue;
        status = LaunchLoadOption(path->Append(file), {}, ReportFailure::No);
        if (Succeeded(status)) break;
    }
    return status;
}

}  // namespace

Status BootOptionByNumber(uint16_t number, std::span<const uint16_t> remainingOrder) {
    const LoadOptionEntry* option = FindBootOption(number);
    if (!option) return Status::NotFound;
    if (PostFlow().bootFlowRequest != BootFlow::PostOnly) SetBbsPrioritiesForOrder(*option, remainingOrder);
    return BootAsCurrent(*option);
}

Status BootEntryByPosition(size_t position) {
    HookCallAll(hook::kBeforeBootEntry);
    if (BootOptions().options.empty()) return Status::NotFound;
    const std::optional<BootEntry> entry = BootEntryAt(position);
    if (!entry) return Status::OutOfResources;
    if (entry->legacyDevice && Failed(SetBbsPrioritiesForDevice(*entry->option, *entry->legacyDevice))) {
        return Status::Unsupported;
    }

    efi::Handle marker = nullptr;
    InstallProtocol(marker, kBootSelectionMarker, nullptr);
    const Status status = BootAsCurrent(*entry->option);
    UninstallProtocol(marker, kBootSelectionMarker, nullptr);
    return status;
}

Status LaunchFvFile(const Guid& file) {
    return LaunchFromFirstVolume(efi::FirmwareVolume2Protocol::kGuid,
                                 DevicePath().Append(efi::kFirmwareFileNode, BytesOf(file)));
}

Status LaunchFirstFoundFile(std::u16string_view path) {
    return LaunchFromFirstVolume(efi::SimpleFileSystemProtocol::kGuid, DevicePath().AppendFile(path));
}

}  // namespace ovani
