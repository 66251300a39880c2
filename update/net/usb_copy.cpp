#include "update/net/usb_copy.h"

#include "platform/base/debug.h"
#include "platform/base/device_path.h"
#include "platform/base/file_replace.h"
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

/// At every step the name holds the user's file or the whole new copy.
Status WriteCopy(efi::Handle volume, std::u16string_view fileName, ByteSpan contents) {
    File root;
    if (const Status status = File::OpenRoot(volume, root); Failed(status)) {
        DebugPrint("Copy to USB: open the volume: %r\n", status);
        return status;
    }
    return ReplaceFileWhole(root, fileName, contents, {.logTag = "Copy to USB"}).status;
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
