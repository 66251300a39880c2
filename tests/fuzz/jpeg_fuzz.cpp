// The JPEG decoder, as the POST screen calls it.
#include "gui/image/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovani::PixelBlock block;
    static_cast<void>(ovani::DecodeJpegToPixels({data, size}, block));
    return 0;
}
