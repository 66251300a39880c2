/*
 * Shows the pointer's picture as a 32 by 32 image view, where the value of the shape is itself the
 * image's number in the package. SetCursorShape does nothing while the root has no cursor.
 */
#include "gui/core/cursor_image.h"

#include "gui/core/gui_root.h"
#include "gui/image/image_source.h"

namespace ovani {
namespace {

constexpr int kCursorSide = 32;

}  // namespace

CCursorImage::CCursorImage(CView* parent) : CGuiObject(parent) {
    GetView()->SetSize(kCursorSide, kCursorSide);
    GetView()->SetShowImage(true);
    SetShape(CursorShape::Arrow);
}

void CCursorImage::SetShape(CursorShape shape) {
    shape_ = shape;
    GetView()->SetImage(ImageSource::FromPackage(static_cast<uint16_t>(shape)));
}

void SetCursorShape(CursorShape shape) {
    if (CCursorImage* cursor = GetGuiRoot().GetCursor()) cursor->SetShape(shape);
}

}  // namespace ovani
