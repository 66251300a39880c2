#include "gui/controls/progress_bar.h"

#include <algorithm>

namespace ovani {
namespace {

constexpr int kRim = 1;
constexpr int kFull = 100;

}  // namespace

CProgressBar::CProgressBar(CView* parent) : CControl(parent), fill_(CView::Create(GetContentView())) {
    GetView()->SetBackgroundColor(kit2d::kWhite);
    fill_->SetPosition(kRim, kRim);
}

void CProgressBar::ApplyAttributes(Attributes attributes) {
    CControl::ApplyAttributes(attributes);
    ShowBackground(fill_, GetStyle().background.normal);
    attributes.Read(Attribute::LineColor, fillColor_);
    if (const auto track = attributes.Find<Color>(Attribute::FillColor)) GetView()->SetBackgroundColor(*track);
}

void CProgressBar::SetValue(GuiValue value) {
    if (value.IsEmpty()) return CControl::SetValue({});
    SetProgress(static_cast<uint32_t>(value.Number()), kFull);
}

void CProgressBar::SetProgress(uint32_t value, uint32_t maximum) {
    CControl::SetValue(value);
    const uint64_t percent = uint64_t{value} * kFull / (maximum != 0 ? maximum : kFull);
    percent_ = static_cast<int>(std::min<uint64_t>(percent, kFull));
    fill_->SetBackgroundColor(fillColor_);
    FitFill();
}

void CProgressBar::SetState(ControlState state) {
    CControl::SetState(state);
    if (state == ControlState::Disabled) ShowBackground(fill_, GetStyle().background.disabled);
}

void CProgressBar::FitFill() {
    fill_->SetWidth(percent_ ? (GetView()->GetWidth() - 2 * kRim) * *percent_ / kFull
                             : GetContentView()->GetWidth() - kRim);
}

void CProgressBar::OnWidthChanged() {
    CControl::OnWidthChanged();
    FitFill();
}

void CProgressBar::OnHeightChanged() {
    CControl::OnHeightChanged();
    fill_->SetHeight(GetContentView()->GetHeight() - 2 * kRim);
}

}  // namespace ovani
