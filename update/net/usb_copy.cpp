#include "update/net/usb_copy.h"

#include <optional>
#include <string>

#include "platform/base/debug.h"
#include "platform/base/device_path.h"
#include "platform/base/files.h"
#include "platform/base/protocols.h"
#include "platform/uefi/device_path_nodes.h"
#include "platform/uefi/file_system.h"

namespace ovani::net {
namespace {

/// ACPI, then PCI, then USB: a port of a root controller, not one behind a hub or a bridge.
bool IsDirectUsbDrive(efi::Handle volume) {
    const auto path = DevicePath::Of(volume);
    if (!path) return false;
    const auto nodes = path->Nodes();
    DebugPrint("PartitionDevicePath->Type = %x\n", nodes.empty() ? 0 : unsigned(nodes[0].type));
    return nodes.size() >= 3 && nodes[0].Is(efi::kAcpiNode) && nodes[1].Is(efi::kPciNode) && nodes[2].Is(efi::kUsbNode);
}

constexpr uint64_t kCreate = efi::kFileModeRead | efi::kFileModeWrite | efi::kFileModeCreate;
constexpr uint64_t kReadWrite = efi::kFileModeRead | efi::kFileModeWrite;
/// How many names beside the copy are tried for the new one while it is written.
constexpr int kTrialNames = 10;

/// A name beside `fileName` that no file on the drive has, so that the new copy overwrites nothing of the user's
/// while it is written, nor deletes anything when it fails. None when every name is taken or cannot be told free.
std::optional<std::u16string> TrialName(const File& root, std::u16string_view fileName) {
    for (int number = 0; number < kTrialNames; ++number) {
        std::u16string trial = std::u16string(fileName).append(u".~").append(1, char16_t(u'0' + number));
        File existing;
        if (root.Open(trial, efi::kFileModeRead, existing) == Status::NotFound) return trial;
    }
    return std::nullopt;
}

Status WriteCopy(efi::Handle volume, std::u16string_view fileName, ByteSpan contents) {
    File root;
    RETURN_IF_FAILED(File::OpenRoot(volume, root));
    const auto partialName = TrialName(root, fileName);
    if (!partialName) return Status::AccessDenied;
    File partial;
    RETURN_IF_FAILED(root.Open(*partialName, kCreate, partial));
    Status status = partial.Write(contents);
    if (Succeeded(status)) status = partial.Flush();
    // Only a copy that is whole takes the place of the user's file.
    File old;
    if (Succeeded(status) && Succeeded(root.Open(fileName, kReadWrite, old))) status = old.Delete();
    if (Failed(status)) {
        (void)partial.Delete();
        return status;
    }
    // The new copy is now the only one: a failed rename leaves it under its partial name.
    return partial.Rename(fileName);
}

}  // namespace

Status CopyToUsbDrives(std::u16string_view fileName, ByteSpan contents) {
    DebugPrint("CopyFileToUSB\n");
    Status last = Status::NotFound;
    for (const efi::Handle volume : HandlesWith<efi::SimpleFileSystemProtocol>()) {
        if (!IsDirectUsbDrive(volume)) continue;
        last = WriteCopy(volume, fileName, contents);
        DebugPrint("Copy to USB drive = %r\n", last);
    }
    return last;
}

}  // namespace ovani::net
