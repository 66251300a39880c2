/*
 * Turns attributes, state and user input into what a control shows and what its owner hears.
 * ApplyAttributes fills the style and the main view; pointer, focus and state handlers set flags,
 * which CurrentLook folds into one look for RefreshAppearance. Input goes out two ways: as events
 * posted up from the view, and as notifications through the owner's callback. CControl leaves most
 * repainting to its subclasses, while CInteractiveControl repaints after hover, focus and state
 * changes. Containers also scroll their content from here, animated or at once.
 */
#include "gui/controls/control.h"

#include "gui/core/application.h"
#include "gui/core/cursor_image.h"
#include "gui/core/focus_chain.h"
#include "gui/text/text_box.h"

namespace ovani {
namespace {

// The colours start at 0 and are filled in by ShowFrameColors. With an inset of 3, PaintContent
// gets a glow radius of 3 - 2 = 1.
constexpr FrameStyle kControlFrame{.fill = 0, .border = 0, .cornerRadius = 0, .inset = 3};

// Enter is not among them, so CControl::OnAction leaves it unhandled and a class that can be
// activated has to catch it first.
constexpr std::pair<EngineAction, GuiEventCode> kNavigationEvents[] = {
    {EngineAction::Left, GuiEventCode::MoveLeft}, {EngineAction::Right, GuiEventCode::MoveRight},
    {EngineAction::Up, GuiEventCode::MoveUp},     {EngineAction::Down, GuiEventCode::MoveDown},
    {EngineAction::PageUp, GuiEventCode::PageUp}, {EngineAction::PageDown, GuiEventCode::PageDown},
    {EngineAction::Home, GuiEventCode::Home},     {EngineAction::End, GuiEventCode::End},
    {EngineAction::Tab, GuiEventCode::Tab},
};

int PositionOn(ScrollAxis axis, const CView& view) { return axis == ScrollAxis::Vertical ? view.GetY() : view.GetX(); }

void MoveAlong(ScrollAxis axis, CView& view, int position) {
    if (axis == ScrollAxis::Vertical) {
        view.SetY(position);
    } else {
        view.SetX(position);
    }
}

// Moves the content by the distance between the two edges, so both bounds must be in the same
// coordinates. With a viewport from 0 to 200, a margin of 10 and a child from 250 to 280, the
// leading edge needs 10 - 250 = -240; content at -50 then goes to -290. For the trailing edge it
// is 190 - 280 = -90, which gives -140. The result is not limited to the content's extent.
int ScrollTarget(const ScrollRequest& request) {
    const IntRect viewport = request.viewport->GetBounds().Grown(-request.margin);
    const IntRect child = request.child->GetBounds();
    const bool leading = request.edge == ScrollEdge::Leading;
    const int dx = leading ? viewport.left - child.left : viewport.right - child.right;
    const int dy = leading ? viewport.top - child.top : viewport.bottom - child.bottom;
    return PositionOn(request.axis, *request.content) + (request.axis == ScrollAxis::Vertical ? dy : dx);
}

}  // namespace

CControl::CControl(CView* parent) : CControlCore(parent) {
    Frame() = kControlFrame;
    // Replaces the default padding of CControlCore, so the content view fills the control until
    // margins are given.
    SetPadding(0, 0);
    ShowFrame(false, false, false);
    GetView()->SetPointerEnabled(true);
}

CControl::~CControl() {
    // Gives the arrow cursor back if this control was showing the hand.
    SetHovered(false);
    value_.Wipe();
}

void CControl::SetPartNotify(std::function<void(ControlNotification&)> notify) {
    // Stands in for the item in HasItem; without it, Notify would drop everything a part reports.
    isPart_ = true;
    notify_ = [notify = std::move(notify)](ItemDescriptor*, ControlNotification& notification) {
        notify(notification);
    };
}

void CControl::ApplyAttributes(Attributes attributes) {
    style_.Read(attributes);

    // Before the size, from which the content view's follows.
    const auto marginX = attributes.Find(Attribute::MarginX);
    const auto marginY = attributes.Find(Attribute::MarginY);
    if (marginX || marginY) {
        // A margin that is missing from the list keeps its present value.
        SetPadding(marginX.value_or(GetPadX()), marginY.value_or(GetPadY()));
        GetView()->SetMarginX(GetPadX());
        GetView()->SetMarginY(GetPadY());
        // The content view's size depends on the padding, and the main view may keep its own size,
        // so both handlers are called directly. Being virtual, they also let a subclass lay out
        // its parts again.
        OnWidthChanged();
        OnHeightChanged();
    }
    // Applied in list order, so of two entries for the same property the later one stays.
    for (const AttributeNode& attribute : attributes) ApplyToView(attribute);
}

void CControl::ApplyToView(const AttributeNode& attribute) {
    CView& view = *GetView();
    switch (attribute.Code()) {
        case Attribute::X:
            return view.SetX(attribute.Number());
        case Attribute::Y:
            return view.SetY(attribute.Number());
        case Attribute::Width:
            return view.SetWidth(attribute.Number());
        case Attribute::Height:
            return view.SetHeight(attribute.Number());
        case Attribute::TextColor:
            return view.SetForegroundColor(attribute.Color());
        case Attribute::BackgroundColor:
            return view.SetBackgroundColor(attribute.Color());
        case Attribute::Alpha:
            return view.SetAlpha(attribute.As<uint8_t>());
        case Attribute::AutoHeight:
            return view.SetAutoHeight(attribute.Flag());
        case Attribute::AutoWidth:
            return view.SetAutoWidth(attribute.Flag());
        case Attribute::AutoSize:
            return view.SetAutoSize(attribute.Flag());
        case Attribute::Focusable:
            return view.SetFocusable(attribute.Flag());
        case Attribute::TrackSelection:
            return view.SetTrackHighlight(attribute.Flag());
        case Attribute::ForwardKeys:
            return view.SetFocusForward(attribute.Flag());
        case Attribute::Fill:
            return view.SetFill(attribute.Flag());
        case Attribute::Border:
            return view.SetBorder(attribute.Flag());
        case Attribute::Glow:
            return view.SetGlow(attribute.Flag());
        case Attribute::Image:
        case Attribute::FocusedImage:
        case Attribute::HoverImage:
        case Attribute::HoverFocusedImage:
            // It shows only in the classes that switch the main view's image on.
            if (attribute.Image()) view.SetImage(attribute.Image());
            return;
        // Other codes are no error: subclasses read them from the same list.
        default:
            return;
    }
}

void CControl::ApplyFont(CTextBox& box) const {
    if (style_.font) box.Style().font = style_.font;
    if (style_.fontSize > 0) box.Style().fontSize = style_.fontSize;
}

void CControl::AdoptViewBackground() {
    // Gives RefreshBackground a colour to go back to once a hover or focus colour has been shown.
    if (style_.background.normal == 0) style_.background.normal = GetView()->GetBackgroundColor();
}

void CControl::RefreshBackground(Look look) {
    const Color color = style_.background[look];
    // With no normal colour, going from hover to normal sets 0 and so removes the hover colour,
    // whereas a focused look without a colour leaves it showing.
    if ((color != 0 || look == Look::Normal) && color != GetView()->GetBackgroundColor()) {
        GetView()->SetBackgroundColor(color);
    }
}

void CControl::FollowContentWidth(CView* part) const {
    if (!part->GetAutoWidth()) part->SetWidth(GetContentView()->GetWidth());
}

void CControl::FollowContentHeight(CView* part) const {
    if (!part->GetAutoHeight()) part->SetHeight(GetContentView()->GetHeight());
}

void CControl::SetValue(GuiValue value) {
    // Clears the old contents before the assignment replaces them.
    value_.Wipe();
    value_ = std::move(value);
}

void CControl::SetState(ControlState state) {
    // Stored first, because IsEnabled reads it below. A hidden control counts as not enabled too,
    // so it loses its hover and the hand cursor; no HoverLeft event is posted for that.
    state_ = state;
    if (!IsEnabled()) SetHovered(false);
    GetView()->SetVisible(state != ControlState::Hidden);
    GetView()->SetEnabled(IsEnabled());
}

void CControl::SetDimmed(bool dimmed) {
    dimmed_ = dimmed;
    RefreshAppearance();
}

void CControl::RegisterFocus() {
    if (GetView()->GetFocusable()) GetGuiApplication().AddFocusableView(GetView(), IsEnabled());
}

// Disabled and dimmed outrank the rest, so a dimmed control under the pointer still looks
// disabled. Otherwise hover is judged before focus, and both together have a look of their own.
Look CControl::CurrentLook() const {
    if (state_ == ControlState::Disabled || dimmed_) return Look::Disabled;
    if (hovered_) return focused_ ? Look::HoverFocused : Look::Hover;
    return focused_ ? Look::Focused : Look::Normal;
}

void CControl::RefreshAppearance() { ShowFrameColors(style_.border[CurrentLook()], style_.fill[CurrentLook()]); }

void CControl::ShowFrameColors(Color border, Color fill) {
    // Frame() marks the view dirty even if nothing is written, so the comparison goes through
    // GetFrame().
    if (border != 0 && border != GetFrame().border) Frame().border = border;
    if (fill != 0 && fill != GetFrame().fill) Frame().fill = fill;
}

void CControl::SetHovered(bool hovered) {
    hovered_ = hovered;
    const bool hand = hovered && IsActionable();
    // The cursor is touched only by a control that shows the hand now or did so before; any other
    // would reset a shape it never set. The flag is needed because the control may stop being
    // actionable while hovered.
    if (hand || showsHand_) SetCursorShape(hand ? CursorShape::Hand : CursorShape::Arrow);
    showsHand_ = hand;
}

void CControl::OnPointerMove(const PointerEvent&) {
    // Moves within the control end here, so HoverEntered is posted once per visit.
    if (hovered_) return;
    SetHovered(true);
    GetView()->PostEventUp(GuiEventCode::HoverEntered);
}

void CControl::OnPointerLeave(const PointerEvent&) {
    SetHovered(false);
    GetView()->PostEventUp(GuiEventCode::HoverLeft);
}

bool CControl::OnAction(EngineAction action) {
    for (const auto& [key, event] : kNavigationEvents) {
        if (key != action) continue;
        GetView()->PostEventUp(event);
        return true;
    }
    // Tells the caller that the key is still unhandled.
    return false;
}

void CControl::OnFocusGained() {
    // Set before the event is posted, so whoever receives it already finds the control focused.
    focused_ = true;
    SetLastFocusedView(GetView());
    GetView()->PostEventUp(GuiEventCode::FocusGained);
}

void CControl::OnFocusLost() {
    focused_ = false;
    GetView()->PostEventUp(GuiEventCode::FocusLost);
}

void CControl::OnEvent(GuiEventCode code) {
    // These codes travel on to the next container; others stop here unless an override deals with
    // them.
    if (code == GuiEventCode::ScrollIntoView || code == GuiEventCode::FocusGained || code == GuiEventCode::FocusLost) {
        GetView()->PostEventUp(code);
    }
}

ControlNotification CControl::Notify(ControlNotification notification) {
    // When nothing is sent, the caller gets its own values back and can read them as the owner's
    // answer.
    return IsActionable() ? NotifyAlways(std::move(notification)) : std::move(notification);
}

ControlNotification CControl::NotifyAlways(ControlNotification notification) {
    // A copy, since the owner may replace the callback while it runs.
    if (const ControlNotify notify = notify_) {
        const ViewGuard guard(GetView());
        // The callback gets the notification by reference, which is how the owner's answer comes
        // back. After the call no member is read, as the control may be gone.
        notify(item_, notification);
    }
    return notification;
}

// Starts from where the content is now, so a request during a scroll carries on from there. The
// target is worked out once; later layout changes do not move it.
void CControl::AnimateContentTo(const ScrollRequest& request) {
    scroll_.content = request.content;
    scroll_.axis = request.axis;
    scroll_.start = PositionOn(request.axis, *request.content);
    scroll_.end = ScrollTarget(request);
    scroll_.animator.StartAnimation();
}

void CControl::PlaceContentAt(const ScrollRequest& request) {
    // Otherwise the next step of a running animation would overwrite the new position.
    StopScrolling();
    MoveAlong(request.axis, *request.content, ScrollTarget(request));
}

void CControl::FinishScrolling() {
    // Only while running: after a finished scroll, this would pull the content back to an old
    // target.
    if (scroll_.animator.IsRunning()) scroll_.OnAnimationProgress(scroll_.animator, 1);
    StopScrolling();
}

void CControl::Scroll::OnAnimationProgress(CAnimator&, double eased) {
    // The weak reference is empty once the content view is gone. From -50 to -290, half the time
    // gives an eased value of 0.125 and so a position of -80.
    if (content) MoveAlong(axis, *content, Interpolate(start, end, eased));
}

void CInteractiveControl::SetState(ControlState state) {
    CControl::SetState(state);
    // A hidden control has nothing to show; the SetState call that brings it back refreshes it.
    if (state != ControlState::Hidden) RefreshAppearance();
}

void CInteractiveControl::OnPointerMove(const PointerEvent& event) {
    // Repeats the base class's hover test, since that one returns without telling, and each
    // further move would then repaint and call OnHoverChanged.
    if (!IsEnabled() || IsHovered()) return;
    CControl::OnPointerMove(event);
    RefreshAppearance();
    OnHoverChanged(event);
}

void CInteractiveControl::OnPointerLeave(const PointerEvent& event) {
    // Disabling has already cleared the hover, so there is nothing left to undo.
    if (!IsEnabled()) return;
    CControl::OnPointerLeave(event);
    RefreshAppearance();
    OnHoverChanged(event);
}

void CInteractiveControl::OnFocusGained() {
    CControl::OnFocusGained();
    // Comes after the base class, which sets the focus flag that CurrentLook reads.
    RefreshAppearance();
}

void CInteractiveControl::OnFocusLost() {
    CControl::OnFocusLost();
    RefreshAppearance();
}

void ShowForeground(CView* view, Color color) {
    if (color != 0 && color != view->GetForegroundColor()) view->SetForegroundColor(color);
}

void ShowBackground(CView* view, Color color) {
    if (color != 0 && color != view->GetBackgroundColor()) view->SetBackgroundColor(color);
}

void ShowImage(CView* view, const ImageSource& image) {
    if (!image) return;
    // Unlike ApplyToView, which only stores the picture, this also switches its display on.
    view->SetShowImage(true);
    view->SetImage(image);
}

}  // namespace ovani
