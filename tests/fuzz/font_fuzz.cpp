// The fonts that setup loads from the ROM's raw sections: opened, measured and drawn with, then dropped again.
#include "kit2d/canvas.h"
#include "kit2d/typeface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ovani::kit2d;
    const std::unique_ptr<Typeface> typeface = Typeface::Create({data, data + size});
    if (!typeface) return 0;
    static Bitmap target(96, 48);
    Canvas canvas(target);
    static constexpr std::u16string_view kText = u"Ovani 1\u00e9\u8a2d\u5b9a\U0001F600\t";
    for (const float em : {1.0f, 13.0f, 40.0f}) {
        const Font font{.typeface = typeface.get(), .size = em};
        static_cast<void>(font.Metrics());
        static_cast<void>(font.MeasureText(kText));
        canvas.DrawText(kText, {2, 30}, {.color = kBlack, .font = font});
    }
    return 0;
}
