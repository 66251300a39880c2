#include "setupui/start/boot_option_kind.h"

#include "engine/boot_order/load_options.h"

namespace ovani {

BootOptionKind BootOptionIconKind(uint16_t number) {
    const LoadOptionEntry* option = FindBootOption(number);
    if (!option || option->devicePath.IsEmpty()) return BootOptionKind::Drive;
    const auto nodes = option->devicePath.Nodes();
    if (nodes.empty()) return BootOptionKind::Drive;
    const DevicePathNode& first = nodes.front();
    if (first.Is(efi::kBbsNode)) {
        switch (option->LegacyDeviceType()) {
            case 1:
                return BootOptionKind::Floppy;
            case 3:
                return BootOptionKind::Disc;
            case 5:
                return BootOptionKind::Usb;
            default:
                return BootOptionKind::Drive;
        }
    }
    return first.Is(efi::kHardDriveNode) ? BootOptionKind::Disc : BootOptionKind::Drive;
}

}  // namespace ovani
