// The BMP decoder: uncompressed, bottom-up files of 1, 4, 8, 24 or 32 bits a pixel.
#pragma once

#include "gui/image/pixel_block.h"
#include "platform/base/bytes.h"

namespace ovani {

/// Unsupported for any other file, and for one that is shorter than its header says. The reserved byte of each pixel is
/// left as the block had it.
[[nodiscard]] Status ConvertBmpToPixels(ByteSpan file, PixelBlock& block);

}  // namespace ovani
