/*
 * Moves the focus in two ways: actions walk the shared focus chain, while events from the children
 * walk the siblings of the current child by the rules of the navigation mode. It also runs slides
 * and fades, one at a time, on a single animator. Start settles the previous one, plans the path
 * and shows the first step; the natural end and an early stop both go through StopPageSlide to
 * Settle, which leaves the view in its resting state.
 */
#include "gui/containers/page_container.h"

#include "gui/core/focus_chain.h"
#include "gui/core/gui_root.h"
#include "platform/base/scope.h"

namespace ovani {
namespace {

enum class VerticalKey { Navigate, Ignore, PassOn };

// Asked only about MoveUp and MoveDown, once Row and PassAll have been dealt with. In WrapPassUp,
// MoveUp gives PassOn and MoveDown gives Ignore; Closed ignores both.
VerticalKey TreatmentOf(NavigationMode mode, GuiEventCode code) {
    if (mode == NavigationMode::Wrap || mode == NavigationMode::Open) return VerticalKey::Navigate;
    const auto passesThisOne = code == GuiEventCode::MoveUp ? NavigationMode::WrapPassUp : NavigationMode::WrapPassDown;
    return mode == passesThisOne || mode == NavigationMode::WrapPassVertical ? VerticalKey::PassOn
                                                                             : VerticalKey::Ignore;
}

Direction DirectionOf(GuiEventCode code) {
    return code == GuiEventCode::MoveLeft || code == GuiEventCode::MoveUp ? Direction::Backward : Direction::Forward;
}

}  // namespace

CPageContainer::CPageContainer(CView* parent) : CContainer(parent) { SetClassId(kClassId); }

void CPageContainer::ApplyAttributes(Attributes attributes) {
    CContainer::ApplyAttributes(attributes);
    if (const auto mode = attributes.Find<NavigationMode>(Attribute::NavigationMode)) {
        // A number outside 0 to 7, such as 9, becomes Row. Without the attribute the mode stays as
        // it was, which is Open at first.
        mode_ = *mode >= NavigationMode::Wrap && *mode <= NavigationMode::PassAll ? *mode : NavigationMode::Row;
    }
    if (const auto ticks = attributes.Find(Attribute::RefreshTicks)) {
        const auto refresh = [this] { OnTimer(0); };
        refreshTimer_.StartCallbackTimer(*ticks, refresh, GetView());
    }
    if (attributes.Find(Attribute::ClipChildren)) GetView()->SetClipChildren(true);
}

void CPageContainer::OnTimer(uint32_t) { NotifyAlways({.event = ControlEvent::Tick}); }

// Keys that the focused control left unused.

bool CPageContainer::OnAction(EngineAction action) {
    // The owner is asked only when no focus moved, and its answer decides whether the key counts
    // as used.
    return MoveFocusAlongChain(action) || NotifyAlways({.event = ControlEvent::Key, .action = action}).handled;
}

bool CPageContainer::MoveFocusAlongChain(EngineAction action) {
    CFocusChain& chain = GetFocusChain();
    switch (action) {
        case EngineAction::Left:
        case EngineAction::Up:
            // Past the first view Previous gives null, and the search goes on from the last. If
            // that is null too, the key is left for the owner.
            return MoveFocusTo(chain.Navigate(FocusTarget::Previous)) || MoveFocusTo(chain.Navigate(FocusTarget::Last));
        case EngineAction::Right:
        case EngineAction::Down:
        case EngineAction::Tab:
            return MoveFocusTo(chain.Navigate(FocusTarget::Next)) || MoveFocusTo(chain.Navigate(FocusTarget::First));
        case EngineAction::Home:
            chain.FocusFirst();
            return true;
        case EngineAction::End:
            FocusLastView();
            return true;
        default:
            return false;
    }
}

// A list around that view then scrolls to its end. Without one, the key comes back to this page, and ends here.
void CPageContainer::FocusLastView() {
    if (offeringEnd_) return;
    // Resets the flag on leaving, so the next End key works again.
    const ScopedValue offering(offeringEnd_, true);
    // Held weakly, since moving the focus can remove the view. The offer is made only if it is
    // still there.
    const WeakView last = GetFocusChain().Navigate(FocusTarget::LastEnabled);
    MoveFocusTo(last);
    if (last) last->OfferActionToAncestors(EngineAction::End);
}

// Events from the children.

void CPageContainer::OnEvent(GuiEventCode code) {
    // Tested before everything else, so that even FocusGained goes up without being adopted, and
    // this page records no current child.
    if (mode_ == NavigationMode::PassAll) return GetView()->PostEventUp(code);
    if (code == GuiEventCode::FocusGained) {
        AdoptFocusedChild();
        // A Row page adopts the child too, but leaves its highlight alone.
        if (mode_ != NavigationMode::Row) GetView()->UpdateHighlight();
    } else if (code == GuiEventCode::PopupClosed) {
        GetView()->MarkDirty();
        GetView()->PostEventUp(code);
    } else if (mode_ == NavigationMode::Row) {
        OnRowEvent(code);
    } else if (code == GuiEventCode::MoveLeft || code == GuiEventCode::MoveRight) {
        OnArrow(code);
    } else if (code == GuiEventCode::MoveUp || code == GuiEventCode::MoveDown) {
        const VerticalKey treatment = TreatmentOf(mode_, code);
        if (treatment == VerticalKey::Navigate) OnArrow(code);
        if (treatment == VerticalKey::PassOn) GetView()->PostEventUp(code);
    } else if (code == GuiEventCode::Tab && mode_ == NavigationMode::Wrap) {
        MoveFocusTo(FindNeighborWrapping(Direction::Forward));
    } else if (code == GuiEventCode::Tab) {
        // Tab gets here in modes other than Wrap, Row and PassAll. A code that no branch names,
        // such as FocusLost, ends at this page.
        GetView()->PostEventUp(code);
    }
}

void CPageContainer::OnRowEvent(GuiEventCode code) {
    if (code == GuiEventCode::Tab) {
        MoveFocusTo(FindNeighborWrapping(Direction::Forward));
    } else if (code == GuiEventCode::MoveLeft || code == GuiEventCode::MoveRight) {
        // Without a current child the key neither moves the focus nor goes up.
        if (GetCurrentChild() && !MoveFocusTo(FindNeighbor(DirectionOf(code)))) GetView()->PostEventUp(code);
    }
}

void CPageContainer::OnArrow(GuiEventCode code) {
    if (!GetCurrentChild()) return;
    if (WrapsAround()) {
        MoveFocusTo(FindNeighborWrapping(DirectionOf(code)));
    } else if (!MoveFocusTo(FindNeighbor(DirectionOf(code))) && mode_ == NavigationMode::Open) {
        GetView()->PostEventUp(code);
    }
}

bool CPageContainer::WrapsAround() const {
    // The other modes that get here always wrap. Open and Closed do so only if the nearest view
    // above that has an owner is the desktop.
    if (mode_ != NavigationMode::Open && mode_ != NavigationMode::Closed) return true;
    const CView* above = GetView()->GetParent();
    while (above && !above->GetOwner()) above = above->GetParent();
    return above == GetGuiRoot().GetDesktopView();
}

// Slides and fades.

CPageContainer::SlidePath CPageContainer::PlanSlide() {
    // Recorded once, because a later call could find the view moved from its place. A page 300
    // wide at (20, 10) slides from (320, 10) back to (20, 10).
    if (!home_) home_ = {GetView()->GetX(), GetView()->GetY()};
    return {.start = {home_->x + GetView()->GetWidth(), home_->y}, .end = *home_};
}

void CPageContainer::StartPageSlide() { Start(Transition::Slide); }

void CPageContainer::StartFadeOut() {
    // A hidden page has to be shown first, or there would be nothing to see fading.
    GetView()->SetVisible(true);
    Start(Transition::FadeOut);
}

void CPageContainer::Start(Transition transition) {
    // Has to run before path_ and transition_ are replaced, since it uses both to finish the old
    // transition. It does not hide a page whose fade is cut short; only StopPageSlide does that.
    Settle();
    path_ = PlanSlide();
    transition_ = transition;
    hold_.emplace();
    // Puts the page at its starting state at once, so that it is not seen at rest before the
    // animation's first step.
    OnAnimationProgress(animator_, 0);
    animator_.StartAnimation();
}

void CPageContainer::StopPageSlide() {
    // Hidden before Settle restores full opacity, or the faded page would flash up again. Settle
    // also clears the transition that is tested here.
    if (transition_ == Transition::FadeOut) GetView()->SetVisible(false);
    Settle();
}

void CPageContainer::Settle() {
    if (transition_ == Transition::Slide) GetView()->SetPosition(path_.end.x, path_.end.y);
    // Without this the page would still be transparent the next time it is shown.
    if (transition_ == Transition::FadeOut) GetView()->SetAlpha(kit2d::kOpaque);
    transition_ = Transition::None;
    animator_.StopAnimation();
    hold_.reset();
}

void CPageContainer::OnAnimationProgress(CAnimator&, double eased) {
    if (transition_ == Transition::FadeOut) {
        GetView()->SetAlpha(static_cast<uint8_t>(Interpolate(kit2d::kOpaque, 0, eased)));
    } else {
        GetView()->SetPosition(Interpolate(path_.start.x, path_.end.x, eased),
                               Interpolate(path_.start.y, path_.end.y, eased));
    }
}

}  // namespace ovani
