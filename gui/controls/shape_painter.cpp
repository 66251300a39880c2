#include "gui/controls/shape_painter.h"

#include "kit2d/canvas.h"

namespace ovani {

void CShapePainter::PaintContent(kit2d::Canvas& canvas) {
    const int width = GetView()->GetWidth();
    const int height = GetView()->GetHeight();
    const Color color = GetView()->GetForegroundColor();
    const auto glow = [&](int centerX, int radius, Color outer) {
        const kit2d::Point center{static_cast<float>(centerX), static_cast<float>(height / 2)};
        return kit2d::Paint{.gradient = kit2d::RadialGradient{center, static_cast<float>(radius), color, outer}};
    };

    IntRect area{0, 0, width, height};
    kit2d::Paint paint{.color = color};
    switch (shape_) {
        case Shape::EdgeLine:
            area = vertical_ ? IntRect{width - 1, 0, width, height} : IntRect{0, height - 1, width, height};
            break;
        case Shape::Band:
            break;
        case Shape::GlowFromRight:
            paint = glow(width, width, kit2d::kTransparent);
            break;
        case Shape::GlowFromLeft:
            paint = glow(0, width, kit2d::WithAlpha(color, 0));
            break;
        case Shape::GlowFromCenter:
            paint = glow(width / 2, width / 2, kit2d::kTransparent);
            break;
    }
    canvas.DrawRect(kit2d::ToRect(area), paint);
}

}  // namespace ovani
