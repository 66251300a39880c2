#include "gui/controls/image_button.h"

namespace ovani {

void CImageButton::OnActivate() {
    if (!IsEnabled()) return;
    const ViewGuard guard(GetView());
    Notify({.event = ControlEvent::Activate});
    RefreshAppearance();
}

void CImageButton::RefreshAppearance() {
    const auto& images = GetStyle().images;
    const bool lit = CurrentLook() != Look::Disabled && (IsFocused() || (IsHovered() && images.hover));
    ShowImage(GetImageView(), lit ? images.focused : images.normal);
}

bool CImageButton::OnAction(EngineAction action) {
    if (action != EngineAction::Enter) return CControl::OnAction(action);
    OnActivate();
    return true;
}

}  // namespace ovani
