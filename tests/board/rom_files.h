// What the build has made of the board's forms, put where the ROM would have it.
#pragma once

#include "tests/fake/firmware.h"

namespace ovani::test {

/// The file that board::InstallForms reads, and the setup data in the driver's own file.
void AddFormFiles(fake::Firmware& firmware);

}  // namespace ovani::test
