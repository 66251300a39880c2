// Gives the fake firmware the reference board's fonts and pictures.
#pragma once

#include "tests/fake/firmware.h"

namespace ovani::test {

/// Puts the three font files and the image package into the firmware volume.
void AddArtworkFiles(fake::Firmware& firmware);
/// Also installs the image-package protocol.
void InstallBoardArtwork(fake::Firmware& firmware);

}  // namespace ovani::test
