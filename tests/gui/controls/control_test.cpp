/*
 * Puts real controls on the desktop, works them with simulated keys and mouse, and checks the
 * events their owner receives along with the cursor, heights and pixels that result. The fixture's
 * factories build one control of each kind at the same place, so two tests run the same steps over
 * each of them; the rest look at one kind. Events pile up until TakeEvents hands them over and
 * clears them, so a test takes them before a step whose events it wants to see alone. A test that
 * needs the value of an event, or must act in the middle of one, sets onNotify instead.
 */
#include "gui/controls/control.h"

#include "gui/controls/button.h"
#include "gui/controls/drop_down.h"
#include "gui/controls/edit_box.h"
#include "gui/controls/option_list.h"
#include "gui/controls/option_row.h"
#include "gui/controls/toggle_switch.h"
#include "gui/core/cursor_image.h"
#include "gui/text/text_box.h"
#include "tests/gui/gui_fixture.h"

namespace ovani::test {
namespace {

using enum Attribute;
using Event = ControlEvent;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Covers x 10 to 130 and y 10 to 40. The clicks at y 20 and the probe at (12, 12) fall inside it,
// the parking place (500, 500) outside.
constexpr AttributeNode kBox[] = {{X, 10}, {Y, 10}, {Width, 120}, {Height, 30}, {Focusable, true}};

class Controls : public GuiTest {
protected:
    template <typename Control>
    CControl* AddWith(GuiValueType type, OptionSet options, GuiValue value) {
        CControl* control = Add<Control>(Desktop(), kBox);
        control->SetOptions(std::move(options));
        control->SetValueType(type);
        control->SetValue(std::move(value));
        return control;
    }

    // Each kind that acts on the keys of Operate.
    std::vector<std::function<CControl*()>> kinds = {
        [this] { return AddWith<CButton>(GuiValueType::Text, {}, u"Ok"); },
        [this] { return AddWith<COptionRow>(GuiValueType::Text, {}, u"Ok"); },
        [this] { return AddWith<CToggleSwitch>(GuiValueType::Flag, {}, 1); },
        [this] {
            return AddWith<CEditBox>(GuiValueType::Unsigned8, NumberBounds{0, 9}, 1);
        },
        [this] {
            return AddWith<COptionList>(GuiValueType::OneOf, OneOfOptions{{u"A", u"B"}}, 0);
        },
        [this] {
            return AddWith<CDropDown>(GuiValueType::OneOf, OneOfOptions{{u"A", u"B"}}, 0);
        },
    };
    // One sequence serves all the kinds, though they need not answer the same key. The tests
    // therefore ask only whether an Activate is among the events, not how many there are.
    void Operate() { firmware.Press(u'+', fake::kEnter, fake::kEnter); }
    static CursorShape Cursor() { return GetGuiRoot().GetCursor()->GetShape(); }
};

TEST_F(Controls, ADisabledControlLosesItsHoverAndIgnoresTheKeysThatStillReachIt) {
    for (const auto& make : kinds) {
        CControl* control = make();
        Focus(control);
        Hover(control->GetView());
        // The pointer does not move after Hover, so the change of state alone has to end the
        // hover.
        control->SetState(ControlState::Disabled);
        EXPECT_FALSE(control->IsHovered());
        Operate();
        Click(control->GetView());
        EXPECT_THAT(TakeEvents(), Not(Contains(Event::Activate)));

        // The control gets no new focus here. That the same keys now activate it shows that they
        // reached it before, and that the state kept it silent.
        control->SetState(ControlState::Normal);
        Operate();
        EXPECT_THAT(TakeEvents(), Contains(Event::Activate));
        control->GetView()->Remove();
    }
}

// The removal happens inside the notification, while OnAction of the same control is still
// running. The loop repeats Enter for kinds that need more than one, and ends only when the weak
// view is empty; a kind that never reported Activate would keep it running.
TEST_F(Controls, TheOwnerMayRemoveAHoveredFocusedControlThatNotifiesIt) {
    for (const auto& make : kinds) {
        CControl* control = make();
        Focus(control);
        // The round before left the pointer over the same box, so it goes away first and Hover
        // enters the new control afresh.
        firmware.MoveMouse(500, 500);
        Hover(control->GetView());
        onNotify = [&](ItemDescriptor*, const ControlNotification& notification) {
            if (notification.event == Event::Activate) control->GetView()->Remove();
        };
        // As a dialog's Ok button does it: not through the view, which would hold the control.
        const WeakView view = control->GetView();
        while (view) control->OnAction(EngineAction::Enter);
        // The pointer has not moved, so the removal itself must give the arrow back.
        EXPECT_EQ(Cursor(), CursorShape::Arrow);
    }
}

TEST_F(Controls, OnlyAFocusableControlWithAnItemNotifiesAndShowsTheHand) {
    auto* button = Add<CButton>(Desktop(), kBox);
    Hover(button->GetView());
    EXPECT_EQ(Cursor(), CursorShape::Hand);
    firmware.MoveMouse(500, 500);
    Focus(button);
    // Drops the events of the hover and the focus, which would spoil the empty list expected
    // below.
    TakeEvents();

    button->SetItem(nullptr);
    Click(button->GetView());
    EXPECT_EQ(Cursor(), CursorShape::Arrow);
    button->SetItem(ItemOf(button));
    button->SetFocusable(false);
    Click(button->GetView());
    // Answers for both clicks, the one without an item and the one without focusability, as
    // nothing took the events between them.
    EXPECT_THAT(TakeEvents(), IsEmpty());

    button->ApplyAttributes({{NotifyWhenNotFocusable, true}});
    Click(button->GetView());
    EXPECT_THAT(TakeEvents(), ElementsAre(Event::Activate));
}

TEST_F(Controls, AButtonReportsHoverAndFocusAroundItsActivation) {
    auto* button = Add<CButton>(Desktop(), kBox);
    button->ApplyAttributes({{ReportHover, true}});
    Focus(button);
    Click(button->GetView());
    GetFocusChain().Unfocus(button->GetView());
    // HoverLeft comes twice for a single HoverEntered, before Activate and again before FocusLost,
    // so an owner cannot count on pairs.
    EXPECT_THAT(TakeEvents(), ElementsAre(Event::FocusGained, Event::HoverEntered, Event::HoverLeft, Event::Activate,
                                          Event::HoverLeft, Event::FocusLost));
}

TEST_F(Controls, ATabButtonActsOnFocusAndNotOnTheClick) {
    auto* button = Add<CButton>(Desktop(), kBox);
    button->ApplyAttributes({{ActivateOnFocus, true}});
    Focus(button);
    Click(button->GetView());
    // The exact list rules out a second Activate from the click and a FocusGained beside the
    // first.
    EXPECT_THAT(TakeEvents(), ElementsAre(Event::Activate));
}

TEST_F(Controls, ASwitchReportsTheOtherSideAndChangesOnlyWhenTold) {
    auto* toggle = Add<CToggleSwitch>(Desktop(), kBox);
    std::vector<uint64_t> reported;
    onNotify = [&](ItemDescriptor*, const ControlNotification& notification) {
        if (notification.event == Event::Activate) reported.push_back(notification.value.Number());
    };
    // Each round makes three clicks across the box but adds one report, the value opposite to the
    // one set: 0 while on, 1 while off. The switch itself stays as it was until SetValue.
    for (const bool on : {true, false}) {
        toggle->SetValue(on);
        for (const int x : {20, 70, 120}) firmware.Click(x, 20);
        EXPECT_EQ(toggle->IsOn(), on);
    }
    EXPECT_THAT(reported, ElementsAre(0, 1));

    // A value from the owner shows at once.
    toggle->ApplyAttributes({{OnImage, ImageSource::FromPackage(4112)}, {OffImage, ImageSource::FromPackage(4113)}});
    const IntRect place{10, 10, 130, 40};
    const kit2d::Bitmap off = Picture(place);
    toggle->SetValue(1);
    const kit2d::Bitmap on = Picture(place);
    EXPECT_FALSE(LooksLike(on, off));
    toggle->SetValue(0);
    EXPECT_TRUE(LooksLike(Picture(place), off));
}

TEST_F(Controls, ALabelFollowsItsTextAboveAFixedHeight) {
    auto* label =
        Add<CLabel>(Desktop(), {{Width, 200}, {FontSize, 16}, {AutoHeight, true}, {FixedHeight, 30}, {MarginY, 2}});
    // The fixed height is a minimum for text only: one line gets 30, three lines outgrow it, and
    // an empty text takes 0 rather than 30. The last case shows that the label comes back from 0.
    const std::pair<const char16_t*, int> cases[] = {{u"one", 30}, {u"one\ntwo\nthree", 68}, {u"", 0}, {u"again", 30}};
    for (const auto& [text, height] : cases) {
        SetText(label, text);
        EXPECT_EQ(label->GetView()->GetHeight(), height);
        EXPECT_EQ(label->GetTextBox().GetText(), text);
    }
}

TEST_F(Controls, ALookWithoutABackgroundTakesOffTheLastOne) {
    auto* label = Add<CLabel>(Desktop(), kBox);
    label->ApplyAttributes({{HoverBackgroundColor, 0xFF123456}});
    // Taken before the pointer arrives, as the label has a colour for the hover but none for its
    // normal look.
    const Color behind = PixelAt(12, 12);
    Click(label->GetView());
    EXPECT_EQ(PixelAt(12, 12), 0xFF123456);
    EXPECT_THAT(TakeEvents(), ElementsAre(Event::NextField));
    // The click left both focus and hover behind, so both are ended before the pixel is compared.
    GetFocusChain().Unfocus(label->GetView());
    firmware.MoveMouse(500, 500);
    EXPECT_EQ(PixelAt(12, 12), behind);
}

}  // namespace
}  // namespace ovani::test
