// OVMF shows a logo of its own before the board starts, and would publish it to the operating system at the boot.
// On this board the setup draws the logo and publishes it, so OVMF's is withdrawn.
#pragma once

namespace ovani::board {

void WithdrawPlatformLogo();

}  // namespace ovani::board
