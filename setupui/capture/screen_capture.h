// F12: the screen as it was at the key press, saved as a 32-bit BMP file in the root folder of a USB drive that the
// user picks. The file is named after the clock, so two captures within a second share a name.
#pragma once

#include <string>
#include <string_view>

#include "kit2d/bitmap.h"
#include "platform/base/bytes.h"
#include "platform/uefi/runtime_services.h"

namespace ovani {

struct SetupFeatures;

void BindScreenCapture(SetupFeatures& features);

/// The whole file: a 54-byte header, then the rows from the bottom up, each pixel's bytes as the bitmap holds them.
Bytes EncodeCaptureBmp(const kit2d::Bitmap& picture);

/// "fs0:\261229014500.BMP": the volume, then the year since 2000, month, day, hour, minute and second.
std::u16string CaptureFileName(std::u16string_view volume, const efi::Time& time);

}  // namespace ovani
