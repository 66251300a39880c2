// PNG, through libpng. Colour profiles, texts and the other optional chunks are skipped unread.
#pragma once

#include "kit2d/codec/image_decoder.h"

struct png_struct_def;
struct png_info_def;

namespace ovani::kit2d {

class PngDecoder final : public ImageDecoder {
public:
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    ImageFormat GetFormat() const override { return ImageFormat::Png; }

private:
    bool OnDecode(ByteSpan file, Bitmap& bitmap) override;
    static bool ReadColors(png_struct_def* png, png_info_def* info, Bitmap& bitmap);
};

}  // namespace ovani::kit2d
