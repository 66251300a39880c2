// What the screen spends its time on in the 2D kit.
#include "bench/blend_pass.h"
#include "kit2d/canvas.h"
#include "platform/base/debug.h"
#include "platform/libc/image.h"

namespace ovani {
namespace {

using bench::kScreenHeight;
using bench::kScreenWidth;

// One character at a time, as text boxes draw.
void FillWithText(kit2d::Canvas& canvas) {
    constexpr std::u16string_view kText = u"Select the order in which the firmware tries the boot devices. ";
    constexpr int kLineHeight = 22;
    const kit2d::Paint paint{.color = kit2d::kWhite, .font = {.size = 18}};
    size_t next = 0;
    // Lines stand at y = 22, 44 and so on up to 748, which makes 34 of them.
    for (int y = kLineHeight; y < kScreenHeight; y += kLineHeight) {
        // `next` is not reset at a new line, so the text runs on from where the last line stopped
        // and wraps at its end. The body moves `x`, by the measured width of the character just
        // drawn.
        for (int x = 0; x < kScreenWidth; next = (next + 1) % kText.size()) {
            canvas.DrawText(kText.substr(next, 1), {static_cast<float>(x), static_cast<float>(y)}, paint);
            x += paint.font.MeasureText(kText.substr(next, 1));
        }
    }
}

}  // namespace

Status ImageMain() {
    kit2d::Bitmap screen(kScreenWidth, kScreenHeight);
    kit2d::Bitmap backdrop(kScreenWidth, kScreenHeight);
    backdrop.SetOpaque(true);
    // All three figures draw on this one canvas, each run over what the one before it left.
    kit2d::Canvas canvas(screen);

    bench::Report("opaque_copy", 1, [&] { canvas.DrawBitmap(backdrop, {0, 0}); });
    bench::Report("solid_fill", 1, [&] { canvas.DrawPaint({.color = kit2d::kBlack}); });
    bench::Report("screen_of_text", 3, [&] { FillWithText(canvas); });
    DebugPrint("bench: done\n");
    return Status::Success;
}

}  // namespace ovani
