#include "board/qemu/platform_logo.h"

#include "platform/base/protocols.h"
#include "platform/uefi/boot_logo.h"

namespace ovani::board {

void WithdrawPlatformLogo() {
    if (auto* logo = LocateProtocol<efi::BootLogo2Protocol>()) logo->SetBootLogo(logo, nullptr, 0, 0, 0, 0);
    if (auto* logo = LocateProtocol<efi::BootLogoProtocol>()) logo->SetBootLogo(logo, nullptr, 0, 0, 0, 0);
}

}  // namespace ovani::board
