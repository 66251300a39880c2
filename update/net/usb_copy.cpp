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
/// How many names beside the copy are tried for the new one while it is written, and for the old one as it steps aside.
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

/// A failed step names itself in the log.
Status Logged(Status status, const char* step) {
    if (Failed(status)) DebugPrint("Copy to USB: %a: %r\n", step, status);
    return status;
}

/// The user's file of that name, open for writing, so that it can step aside and go; `old` stays closed when there is
/// none. One that cannot be replaced (a read-only file, a folder) fails the copy before anything is written.
Status OpenReplaceable(const File& root, std::u16string_view fileName, File& old) {
    const Status status = root.Open(fileName, kReadWrite, old);
    if (status == Status::NotFound) return Status::Success;
    RETURN_IF_FAILED(Logged(status, "open the old copy"));
    FileDetails details;
    RETURN_IF_FAILED(Logged(old.GetDetails(details), "read the old copy"));
    return Logged(details.IsDirectory() ? Status::AccessDenied : Status::Success, "a folder has the name");
}

/// Writes `contents` whole to a new file beside `fileName`, which `trial` then holds open. Nothing stays after a
/// failure.
Status WriteTrial(const File& root, std::u16string_view fileName, ByteSpan contents, File& trial) {
    const auto name = TrialName(root, fileName);
    RETURN_IF_FAILED(Logged(name ? Status::Success : Status::AccessDenied, "find a free name"));
    RETURN_IF_FAILED(Logged(root.Open(*name, kCreate, trial), "create the new copy"));
    Status status = trial.Write(contents);
    if (Succeeded(status)) status = trial.Flush();
    if (Failed(status)) (void)trial.Delete();
    return Logged(status, "write the new copy");
}

/// Gives the trial the name. The file system cannot put one file in place of another, and renames one at a time: the
/// old copy first steps aside under a free name, and comes back when the trial cannot take its place.
Status TakeName(const File& root, std::u16string_view fileName, File& old, File& trial) {
    if (!old) return Logged(trial.Rename(fileName), "name the new copy");
    const auto aside = TrialName(root, fileName);
    RETURN_IF_FAILED(Logged(aside ? Status::Success : Status::AccessDenied, "find a free name"));
    RETURN_IF_FAILED(Logged(old.Rename(*aside), "move the old copy aside"));
    const Status status = Logged(trial.Rename(fileName), "name the new copy");
    if (Failed(status)) (void)Logged(old.Rename(fileName), "restore the old copy");
    return status;
}

/// At every step the name holds the user's file or the whole new copy.
Status WriteCopy(efi::Handle volume, std::u16string_view fileName, ByteSpan contents) {
    File root;
    RETURN_IF_FAILED(Logged(File::OpenRoot(volume, root), "open the volume"));
    File old;
    RETURN_IF_FAILED(OpenReplaceable(root, fileName, old));
    File trial;
    RETURN_IF_FAILED(WriteTrial(root, fileName, contents, trial));
    if (const Status status = TakeName(root, fileName, old, trial); Failed(status)) {
        (void)trial.Delete();
        return status;
    }
    // The new copy has the name; the old one, when there was one, lies beside it until it goes.
    return old ? Logged(old.Delete(), "delete the old copy") : Status::Success;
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
