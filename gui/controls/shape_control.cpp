#include "gui/controls/shape_control.h"

#include "gui/controls/shape_painter.h"

namespace ovani {
namespace {

constexpr int kThickness = 2;

}  // namespace

CShapeControl::CShapeControl(CView* parent)
    : CControl(parent), line_(CreateWidget<CShapePainter>(GetContentView())->GetView()) {
    line_->SetDrawsContent(true);
    line_->SetHeight(kThickness);
}

void CShapeControl::ApplyAttributes(Attributes attributes) {
    CControl::ApplyAttributes(attributes);
    const Color color = GetStyle().text.normal;
    line_->SetForegroundColor(color != 0 ? color : kit2d::kWhite);
}

void CShapeControl::OnWidthChanged() {
    CControl::OnWidthChanged();
    line_->SetWidth(GetContentView()->GetWidth());
}

void CShapeControl::OnHeightChanged() {
    CControl::OnHeightChanged();
    line_->SetY(GetContentView()->GetHeight() / 2);
}

}  // namespace ovani
