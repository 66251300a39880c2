#include "gui/text/tooltip_box.h"

#include "gui/core/scale.h"
#include "gui/text/text_box.h"

namespace ovani {
namespace {

constexpr int kFontSize = 12;
constexpr int kFrame = 3;
constexpr int kInitialTextWidth = 300;

}  // namespace

CTooltipBox::CTooltipBox(CView* parent)
    : CGuiObject(parent), text_(CreateWidget<CTextBox>(GetView(), TextStyle{.fontSize = ScaleY(kFontSize)})) {
    CView* text = text_->GetView();
    text->SetForegroundColor(kit2d::kBlack);
    text->SetAutoHeight(true);
    text->SetPosition(kFrame, kFrame);

    GetView()->SetVisible(false);
    GetView()->SetBackgroundColor(kit2d::kWhite);
    GetView()->SetWidth(kInitialTextWidth + 2 * kFrame);
}

void CTooltipBox::SetText(std::u16string_view text) {
    text_->SetText(text);
    GetView()->SetHeight(text_->GetView()->GetHeight() + 2 * kFrame);
}

void CTooltipBox::OnWidthChanged() { text_->GetView()->SetWidth(GetView()->GetWidth() - 2 * kFrame); }

}  // namespace ovani
