// The JPEG decoder: baseline files of three components (Y, Cb, Cr) whose chroma has full or half resolution.
#pragma once

#include "gui/image/pixel_block.h"
#include "platform/base/bytes.h"

namespace ovani {

/// Unsupported for any other file, and for one whose data is cut short or holds an invalid code. The reserved byte of
/// each pixel is 0.
[[nodiscard]] Status DecodeJpegToPixels(ByteSpan file, PixelBlock& block);

}  // namespace ovani
