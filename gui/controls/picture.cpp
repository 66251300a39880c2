#include "gui/controls/picture.h"

#include "gui/controls/package_image.h"

namespace ovani {

void CPicture::ApplyAttributes(Attributes attributes) {
    CStateImage::ApplyAttributes(attributes);
    previous_ = GetStyle().images.normal;
    RefreshAppearance();
}

void CPicture::RefreshAppearance() { ShowImage(GetImageView(), GetStyle().images.normal); }

void CPicture::SetPictureId(uint16_t id) {
    const ImageSource next = PackageImage(GetStyle(), id);
    previous_ = std::exchange(Style().images.normal, next);
    RefreshAppearance();
}

void CPicture::StartPictureFade() {
    OnAnimationEnd(animator_);
    if (transition_ == Transition::Slide) ShowImage(GetOverlayView(), previous_);
    animator_.StartAnimation();
    OnAnimationProgress(animator_, 0);
}

void CPicture::OnAnimationProgress(CAnimator&, double eased) {
    const int width = GetContentView()->GetWidth();
    if (transition_ == Transition::Reveal) return GetImageView()->SetWidth(Interpolate(0, width, eased));
    GetImageView()->SetX(Interpolate(width, 0, eased));
    GetOverlayView()->SetAlpha(static_cast<uint8_t>(kit2d::kOpaque - Interpolate(0, kit2d::kOpaque, eased)));
}

void CPicture::OnAnimationEnd(CAnimator&) {
    GetOverlayView()->SetShowImage(false);
    GetImageView()->SetX(0);
    GetImageView()->SetWidth(GetContentView()->GetWidth());
}

void CPicture::OnClick(const PointerEvent&) {
    if (IsEnabled() && HasItem()) NotifyAlways({.event = ControlEvent::Activate});
}

}  // namespace ovani
