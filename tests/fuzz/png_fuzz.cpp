// PNG files, and whatever else reaches the image cache's decoders.
#include "gui/image/image_decoders.h"
#include "kit2d/codec/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovani::kit2d::MemoryStream stream({data, size});
    ovani::kit2d::Bitmap bitmap;
    const auto decoder = ovani::CreateImageDecoder(stream);
    decoder->SetSampleSize(static_cast<int>(size % 4));
    static_cast<void>(decoder->Decode(stream, bitmap));
    return 0;
}
