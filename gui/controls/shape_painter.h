// Paints a line, a band or a soft glow over its whole view, in the view's foreground colour.
#pragma once

#include "gui/view/gui_object.h"

namespace ovani {

class CShapePainter final : public CGuiObject {
public:
    enum class Shape {
        EdgeLine,  // one pixel wide, along the bottom edge; when vertical, along the right one
        Band,
        GlowFromRight,
        GlowFromLeft,
        GlowFromCenter,
    };

    explicit CShapePainter(CView* parent, Shape shape = Shape::Band, bool vertical = false)
        : CGuiObject(parent), shape_(shape), vertical_(vertical) {}

    void PaintContent(kit2d::Canvas& canvas) override;

private:
    Shape shape_;
    bool vertical_;
};

}  // namespace ovani
