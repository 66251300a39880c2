// The picture that follows the pointer.
#pragma once

#include "gui/view/gui_object.h"

namespace ovani {

// The values are images of the default package.
enum class CursorShape : uint16_t { Arrow = 2560, Hand = 2561 };

class CCursorImage final : public CGuiObject {
public:
    explicit CCursorImage(CView* parent);

    void SetShape(CursorShape shape);
    CursorShape GetShape() const { return shape_; }

private:
    CursorShape shape_ = CursorShape::Arrow;
};

// Of the root's cursor, when there is one.
void SetCursorShape(CursorShape shape);

}  // namespace ovani
