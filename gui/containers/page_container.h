// A page, a panel of one, or the body of a dialog. Its children keep the places they are given. It moves the focus
// among them, asks its owner for periodic refreshes, and slides in or fades out when pages are switched.
#pragma once

#include <optional>

#include "gui/containers/container.h"
#include "gui/core/transition.h"
#include "gui/core/widget_timer.h"

namespace ovani {

// The values of Attribute::NavigationMode: what the page does with the arrow keys of its children. To pass a key on is
// to leave it to the container above. A page that lies on the desktop wraps around in place of passing on at its ends.
enum class NavigationMode {
    Wrap = 0,              // all four and Tab move the focus, and wrap around
    Open = 1,              // all four move the focus, and are passed on at the ends
    Row = 2,               // left and right are passed on at the ends, even on the desktop; Tab wraps around
    WrapPassDown = 3,      // left and right wrap around; down is passed on
    WrapPassUp = 4,        // left and right wrap around; up is passed on
    WrapPassVertical = 5,  // left and right wrap around; up and down are passed on
    Closed = 6,            // left and right stop at the ends
    PassAll = 7,           // every event is passed on
};

class CPageContainer : public CContainer, private AnimationClient {
public:
    static constexpr ControlClassId kClassId{u"CPageContainer"};

    explicit CPageContainer(CView* parent);

    // Enters from the right. The page comes to rest where it stood before its first slide.
    void StartPageSlide();
    // Shows the page, and hides it when it has faded.
    void StartFadeOut();
    // Skips to the end of a slide or fade that is under way.
    void StopPageSlide();

    void ApplyAttributes(Attributes attributes) override;
    CView* GetContentContainer() override { return GetView(); }
    // Keys that move no focus go to the owner, as ControlEvent::Key.
    bool OnAction(EngineAction action) override;
    void OnEvent(GuiEventCode code) override;
    void OnTimer(uint32_t id) override;

protected:
    struct Position {
        int x = 0;
        int y = 0;
    };
    struct SlidePath {
        Position start;
        Position end;
    };

    virtual SlidePath PlanSlide();

private:
    enum class Transition { None, Slide, FadeOut };

    bool MoveFocusAlongChain(EngineAction action);
    void FocusLastView();
    void OnRowEvent(GuiEventCode code);
    void OnArrow(GuiEventCode code);
    bool WrapsAround() const;

    void Start(Transition transition);
    void Settle();
    void OnAnimationProgress(CAnimator&, double eased) override;
    void OnAnimationEnd(CAnimator&) override { StopPageSlide(); }

    NavigationMode mode_ = NavigationMode::Open;
    bool offeringEnd_ = false;
    CWidgetTimer refreshTimer_;

    CAnimator animator_{*this, {.duration = 400, .easing = EaseInCubic}};
    Transition transition_ = Transition::None;
    std::optional<TransitionHold> hold_;
    std::optional<Position> home_;
    SlidePath path_;
};

}  // namespace ovani
