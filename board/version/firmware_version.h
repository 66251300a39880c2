// The board's firmware version, from the identity file of its ROM, for the setup's version line.
#pragma once

#include <string>

#include "platform/uefi/types.h"

namespace ovani::board {

/// "M.mm.bbbb.yyyy" from the model's version "Mmm" and the year of its date; the build is 0.
std::string VersionText(std::string_view version, std::string_view date);

Status InstallFirmwareVersion();

}  // namespace ovani::board
