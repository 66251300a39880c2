#include "gui/controls/option_row.h"

#include "gui/text/text_box.h"

namespace ovani {
namespace {

constexpr int kRightInset = 10;

}  // namespace

COptionRow::COptionRow(CView* parent) : CLabel(parent) {
    GetTextBox().Style().verticalAlignment = Alignment::Center;
    GetTextBox().Style().wordBreak = false;
    GetTextBox().Style().rightInset = kRightInset;
    Style().text.normal = kit2d::kWhite;
    GetTextBox().GetView()->SetForegroundColor(kit2d::kWhite);
    GetView()->SetWidth(parent->GetWidth());
    SetFocusable(true);
}

void COptionRow::ApplyAttributes(Attributes attributes) {
    CLabel::ApplyAttributes(attributes);
    GetTextBox().GetView()->SetAutoHeight(true);
    GetTextBox().GetView()->SetWidth(GetView()->GetParent()->GetWidth());
}

void COptionRow::SetMarked(bool marked) {
    SetFocused(marked);
    RefreshAppearance();
}

void COptionRow::OnActivate() {
    if (!IsEnabled()) return;
    const ViewGuard guard(GetView());
    if (delegate_) return delegate_();
    Notify({.event = ControlEvent::Activate});
}

bool COptionRow::OnAction(EngineAction action) {
    if (action == EngineAction::Tab) return false;
    if (action != EngineAction::Enter) return CControl::OnAction(action);
    OnActivate();
    return true;
}

}  // namespace ovani
