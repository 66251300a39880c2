#include "update/net/usb_copy.h"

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

Status WriteCopy(efi::Handle volume, std::u16string_view fileName, ByteSpan contents) {
    File root;
    if (const Status status = File::OpenRoot(volume, root); Failed(status)) return status;
    constexpr uint64_t kCreate = efi::kFileModeRead | efi::kFileModeWrite | efi::kFileModeCreate;
    File file;
    if (const Status status = root.Open(fileName, kCreate, file); Failed(status)) return status;
    FileDetails details;
    if (Succeeded(file.GetDetails(details)) && details.size > 0) {
        // A longer old file would keep its tail behind the new contents.
        if (const Status status = file.Delete(); Failed(status)) return status;
        if (const Status status = root.Open(fileName, kCreate, file); Failed(status)) return status;
    }
    if (const Status status = file.Write(contents); Failed(status)) return status;
    return file.Flush();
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
