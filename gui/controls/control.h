// The base of every control and container of the setup. It binds a widget to an item: the item's value, options and
// state come in through the setters, and what the user does goes out through the notification callback.
//
// An owner binds in this order: SetItem, ApplyAttributes, SetNotify. Then, whenever the item changes: SetOptions,
// SetValueType, SetValue, SetFocusable, SetState, RegisterFocus.
#pragma once

#include "gui/controls/attributes.h"
#include "gui/controls/control_core.h"
#include "gui/controls/control_style.h"
#include "gui/controls/notification.h"
#include "gui/controls/value.h"
#include "gui/motion/animation.h"

namespace ovani {

class CTextBox;

// Of the text in most controls, until their attributes say otherwise. The font size is in design pixels.
inline constexpr int kDefaultFontSize = 20;
inline constexpr int kDefaultTextWidth = 300;

enum class ControlState : uint8_t { Normal, Disabled, Hidden };

enum class ScrollAxis { Vertical, Horizontal };
enum class ScrollEdge { Leading, Trailing };

// Scrolls `content` until that edge of `child` lies `margin` pixels inside the same edge of `viewport`.
struct ScrollRequest {
    CView* content;
    const CView* child;
    const CView* viewport;
    int margin = 0;
    ScrollAxis axis = ScrollAxis::Vertical;
    ScrollEdge edge = ScrollEdge::Leading;
};

class CControl : public CControlCore {
public:
    explicit CControl(CView* parent);
    ~CControl() override;

    ItemDescriptor* GetItem() const { return item_; }
    void SetItem(ItemDescriptor* item) { item_ = item; }
    void SetNotify(ControlNotify notify) { notify_ = std::move(notify); }
    // For a control that is a part of another: it notifies without having an item.
    void SetPartNotify(std::function<void(ControlNotification&)> notify);

    // An override calls this first, then reads its own attributes from the same list.
    virtual void ApplyAttributes(Attributes attributes);
    const ControlStyle& GetStyle() const { return style_; }
    // Changes show at the next RefreshAppearance.
    ControlStyle& Style() { return style_; }

    GuiValueType GetValueType() const { return valueType_; }
    virtual void SetValueType(GuiValueType type) { valueType_ = type; }
    const GuiValue& GetValue() const { return value_; }
    virtual void SetValue(GuiValue value);
    const OptionSet& GetOptions() const { return options_; }
    virtual void SetOptions(OptionSet options) { options_ = std::move(options); }

    ControlState GetState() const { return state_; }
    virtual void SetState(ControlState state);
    bool IsEnabled() const { return state_ == ControlState::Normal; }
    bool IsHovered() const { return hovered_; }
    bool IsFocused() const { return focused_; }
    // Its container remembers it as the focused one, whether or not the focus is still there.
    bool IsSelected() const { return GetView()->GetHighlighted(); }
    // A dimmed control looks disabled, but is not.
    bool IsDimmed() const { return dimmed_; }
    void SetDimmed(bool dimmed);

    void SetFocusable(bool focusable) { GetView()->SetFocusable(focusable); }
    // Adds a focusable control to the focus chain, or tells the chain its new state.
    void RegisterFocus();

    // The view that takes child widgets; null when the class takes none.
    virtual CView* GetContentContainer() { return nullptr; }
    // Does what a click or Enter does.
    virtual void OnActivate() {}
    // Shows the present look; here, the frame's colours.
    virtual void RefreshAppearance();

    // Scrolling of containers: over 100 ms, or at once. Each ends a scroll that is under way.
    void AnimateContentTo(const ScrollRequest& request);
    void PlaceContentAt(const ScrollRequest& request);
    void StopScrolling() { scroll_.animator.StopAnimation(); }
    // Skips to the end of a scroll that is under way.
    void FinishScrolling();

    CControl* AsControl() final { return this; }
    void OnPointerMove(const PointerEvent& event) override;
    void OnPointerLeave(const PointerEvent& event) override;
    // Navigation keys become events for the container.
    bool OnAction(EngineAction action) override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnEvent(GuiEventCode code) override;

protected:
    Look CurrentLook() const;
    // Mark the control without telling its container.
    void SetHovered(bool hovered);
    void SetFocused(bool focused) { focused_ = focused; }

    bool HasNotify() const { return notify_ != nullptr; }
    bool HasItem() const { return item_ != nullptr || isPart_; }
    // The rule for most notifications: there is a callback and an item, and the control is focusable.
    bool IsActionable() const { return HasNotify() && HasItem() && GetView()->GetFocusable(); }
    // Both return the notification as the owner left it. The owner may remove the control: whoever goes on afterwards,
    // outside a view's event, holds a ViewGuard.
    ControlNotification Notify(ControlNotification notification);        // when actionable
    ControlNotification NotifyAlways(ControlNotification notification);  // when there is a callback

    // Gives a text box the style's font and font size, where it has them.
    void ApplyFont(CTextBox& box) const;
    // Without a normal background colour of its own, the control takes the one that its view has.
    void AdoptViewBackground();
    // Gives the main view the look's background colour. The normal look takes off another's even when it has none.
    void RefreshBackground(Look look);
    // A colour of 0 keeps the one that is showing.
    void ShowFrameColors(Color border, Color fill);
    // A part takes the content view's size, unless it sizes itself in that direction.
    void FollowContentWidth(CView* part) const;
    void FollowContentHeight(CView* part) const;

private:
    struct Scroll final : AnimationClient {
        void OnAnimationProgress(CAnimator&, double eased) override;

        CAnimator animator{*this, {.duration = 100, .easing = EaseInCubic}};
        WeakView content;
        ScrollAxis axis = ScrollAxis::Vertical;
        int start = 0;
        int end = 0;
    };

    void ApplyToView(const AttributeNode& attribute);

    ItemDescriptor* item_ = nullptr;
    ControlNotify notify_;
    ControlStyle style_;
    GuiValue value_;
    OptionSet options_;
    Scroll scroll_;
    GuiValueType valueType_ = GuiValueType::None;
    ControlState state_ = ControlState::Normal;
    bool isPart_ = false;
    bool hovered_ = false;
    bool showsHand_ = false;
    bool focused_ = false;
    bool dimmed_ = false;
};

// A control that shows its state: it refreshes its appearance whenever hover, focus or state change, and it is not
// hovered while disabled.
class CInteractiveControl : public CControl {
public:
    using CControl::CControl;

    void SetState(ControlState state) override;
    void OnPointerMove(const PointerEvent& event) override;
    void OnPointerLeave(const PointerEvent& event) override;
    void OnFocusGained() override;
    void OnFocusLost() override;

protected:
    // The pointer entered or left the enabled control.
    virtual void OnHoverChanged(const PointerEvent&) {}
};

// For RefreshAppearance: these leave the view alone when the colour is 0 or the picture empty.
void ShowForeground(CView* view, Color color);
void ShowBackground(CView* view, Color color);
void ShowImage(CView* view, const ImageSource& image);

}  // namespace ovani
