// A picture that can give way to another with a short transition. A click on it sends Activate.
#pragma once

#include "gui/controls/state_image.h"

namespace ovani {

class CPicture final : public CStateImage, private AnimationClient {
public:
    enum class Transition {
        Slide,   // the new picture comes in from the right while the old one fades
        Reveal,  // the new picture grows from the left edge
    };

    using CStateImage::CStateImage;

    void SetTransition(Transition transition) { transition_ = transition; }
    // Shows another picture of the same package at once.
    void SetPictureId(uint16_t id);
    // Plays the change that SetPictureId made last.
    void StartPictureFade();

    void ApplyAttributes(Attributes attributes) override;
    CView* GetContentContainer() override { return GetView(); }
    void RefreshAppearance() override;
    void OnClick(const PointerEvent& event) override;

private:
    void OnAnimationProgress(CAnimator&, double eased) override;
    void OnAnimationEnd(CAnimator&) override;

    CAnimator animator_{*this, {.duration = 400}};
    Transition transition_ = Transition::Slide;
    ImageSource previous_;
};

}  // namespace ovani
