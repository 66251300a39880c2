// Keys and the pointer, from the devices to the widgets.
#include "platform/base/strings.h"
#include "tests/gui/gui_fixture.h"
#include "tests/gui/page_work.h"
#include "tests/gui/recorder.h"

namespace ovani::test {
namespace {

// A page with three widgets side by side, which write each event they get into one shared log.
// Tests act through the fake devices and compare the log, so both the events and their order are
// checked. The members are initialised in the order they are declared: the log has to exist before
// the widgets that write to it, and the page before its children.
class Input : public GuiTest {
protected:
    // Puts a, b and c into the focus chain in this order, all enabled. The page stays out, so that
    // tests can insert it as a new entry.
    Input() {
        for (const Recorder* widget : {a, b, c}) chain.AddOrUpdate(widget->GetView(), true);
    }

    // Returns the events since the last call and empties the log; tests also call it just to
    // discard the events of their preparation.
    Log Take() { return std::exchange(log, {}); }

    Log log;
    CFocusChain& chain = GetFocusChain();
    Recorder* page = CreateWidget<Recorder>(Desktop(), "page", log, IntRect{0, 0, 500, 300});
    Recorder* a = CreateWidget<Recorder>(page->GetView(), "a", log, IntRect{0, 0, 100, 100});
    Recorder* b = CreateWidget<Recorder>(page->GetView(), "b", log, IntRect{200, 50, 300, 150});
    Recorder* c = CreateWidget<Recorder>(page->GetView(), "c", log, IntRect{400, 0, 500, 100});
};

// The old widget hears of the press elsewhere at once, but the focus moves only after the release
// and before the click. The position is counted from the corner of the view: 210 - 200 is 10 and
// 70 - 50 is 20.
TEST_F(Input, AClickMovesTheFocusAndIsRelativeToTheView) {
    Focus(a);
    firmware.MoveMouse(10, 10);
    Take();
    firmware.Click(210, 70);
    EXPECT_EQ(Take(), (Log{"a leave", "b move", "b press", "a elsewhere", "b release", "a unfocus", "b focus",
                           "b click", "b move"}));
    EXPECT_EQ(b->lastEvent.x, 10);
    EXPECT_EQ(b->lastEvent.y, 20);
}

TEST_F(Input, AMoveOrAFarReleaseIsNoClick) {
    firmware.mouse.Queue({5, 5, MouseButton::Primary});
    // One pixel of movement with the button held is a drag and rules out the click, even though
    // the release is back at the starting point.
    firmware.mouse.Queue({6, 5, MouseButton::Primary});
    firmware.mouse.Queue({5, 5, MouseButton::None});
    Settle();
    EXPECT_EQ(Take(), (Log{"a press", "a drag", "a release", "a move"})) << "not even in the screen's corner";

    // Without a move reported in between, a release up to 20 pixels from the press still counts as
    // a click; at 21 it does not.
    for (const int distance : {21, 20}) {
        firmware.mouse.Queue({50, 50, MouseButton::Primary});
        firmware.mouse.Queue({50 + distance, 50, MouseButton::None});
        Settle();
        EXPECT_THAT(Take(), testing::Contains("a click").Times(distance == 20 ? 1 : 0));
    }
}

// The widget gets its release when the capture is cancelled. Letting go of the real button
// afterwards is then only a move, with neither a second release nor a click.
TEST_F(Input, CancellingTheCaptureReleasesWithoutAClick) {
    firmware.MoveMouse(5, 5);
    firmware.SetMouseButton(MouseButton::Primary);
    Take();
    GetGuiApplication().CancelPointerCapture();
    firmware.SetMouseButton(MouseButton::None);
    EXPECT_EQ(Take(), (Log{"a release", "a move"}));
}

// If the secondary button captured the pointer, the move to b would still go to a.
TEST_F(Input, OtherButtonsLeaveNoCaptureBehind) {
    firmware.Click(10, 10, MouseButton::Secondary);
    Take();
    firmware.MoveMouse(210, 70);
    EXPECT_EQ(Take(), (Log{"a leave", "b move"}));

    firmware.SetMouseButton(MouseButton::Primary);
    // The device reports one button at a time, so the third button replaces the primary one, and
    // this counts as the release that completes the click.
    firmware.SetMouseButton(MouseButton::Third);
    EXPECT_THAT(Take(), testing::ElementsAre("b press", "b third", "b release", "b focus", "b click"));
}

TEST_F(Input, OnlyPointerEnabledViewsInsideTheirClipAreHit) {
    // The veil covers the screen but is not enabled for the pointer, so an ordinary hit test looks
    // through it and only HitFilter::Any finds it.
    CView* veil = AddBox(Desktop(), {0, 0, 1024, 768}, 0x40000000);
    EXPECT_EQ(Desktop()->HitTest(10, 10), a->GetView());
    EXPECT_EQ(Desktop()->HitTest(10, 10, CView::HitFilter::Any), veil);

    // Moves b below its page, which is 300 high. It can still be hit there until the page clips
    // its children; then the hit falls through to the desktop.
    b->GetView()->SetY(400);
    EXPECT_EQ(Desktop()->HitTest(210, 410), b->GetView());
    page->GetView()->SetClipChildren(true);
    EXPECT_EQ(Desktop()->HitTest(210, 410), Desktop());
}

// The plain object lies on b and does not handle the pointer itself, so b has to receive the whole
// click.
TEST_F(Input, APlainOwnerPassesAClickToItsParent) {
    CView* plain = CreateWidget<CGuiObject>(b->GetView())->GetView();
    plain->SetSize(50, 50);
    plain->SetPointerEnabled(true);
    Click(plain);
    EXPECT_THAT(Take(), testing::IsSupersetOf({"b press", "b release", "b click"}));
}

// Without a focus the key goes to the fallback alone and does not climb to the fallback's parent.
// With a focus it climbs from the widget to the page until one uses it, and the fallback is not
// asked.
TEST_F(Input, KeysGoToTheFocusThenUpOrElseToTheFallback) {
    GetScreen().SetActionFallbackView(c->GetView());
    firmware.Press(fake::kEnter);
    EXPECT_EQ(Take(), Log{"c key 9"});

    Focus(a);
    Take();
    firmware.Press(fake::kEnter);
    EXPECT_EQ(Take(), (Log{"a key 9", "page key 9"}));

    a->GetView()->SetFocusForward(true);
    // Using the key ends its way up, so the page logs nothing this time.
    b->usesKeys = true;
    firmware.Press(fake::kEnter);
    EXPECT_EQ(Take(), Log{"b key 9"});
}

// Of the keys waiting together only the first is delivered, so the Enter queued last does not show
// up as key 9. A record with nothing but toggle states gives no event. Both wheel directions
// arrive as keys at the focused widget, and their coordinates do not move the cursor from 512.
TEST_F(Input, OneKeyAPassAndTheWheelIsAKeyToo) {
    a->usesKeys = true;
    Focus(a);
    Take();
    for (const fake::Key key : {fake::kLeft, fake::kRight, fake::kEnter}) firmware.keyboard.Queue(key);
    Settle();
    firmware.Press(KeyRecord{.toggleState = efi::kToggleStateValid | efi::kKeyStateExposed});
    firmware.mouse.Queue({900, 700, MouseButton::WheelUp});
    firmware.mouse.Queue({900, 700, MouseButton::WheelDown});
    Settle();
    EXPECT_EQ(Take(), (Log{"a key 1", "a key 3", "a key 4"}));
    EXPECT_EQ(GetScreen().GetCursorView()->GetX(), 512);
}

// The second protocol still delivers the shift state with the key. Once that one is gone too,
// nothing is read, although a key is waiting.
TEST(KeyInput, FallsBackOnSimpleTextInputEx) {
    fake::Firmware& firmware = fake::PowerOn();
    firmware.Remove<KeyCodeInputProtocol>();
    firmware.keyboard.Queue(fake::kShiftTab);
    const auto key = KeyInput().Read();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->unicodeChar, efi::kCharTab);
    EXPECT_TRUE(key->shiftState & efi::kLeftShiftPressed);

    firmware.Remove<efi::SimpleTextInputExProtocol>();
    firmware.keyboard.Queue(fake::kEnter);
    EXPECT_FALSE(KeyInput().Read());
}

// Repeats are told by looking past them up to the first other key; what was looked at is read next in its order, or
// goes with the queue when that is dropped. The fallback drops nothing, so it looks at nothing and leaves the queue to
// other readers.
TEST(KeyInput, KeysLookedAtAheadAreReadNextOrDroppedWithTheQueue) {
    fake::Firmware& firmware = fake::PowerOn();
    const auto readAll = [](KeyInput& input) {
        std::u16string read;
        while (const auto key = input.Read()) read += key->unicodeChar;
        return read;
    };
    const KeyRecord tab = fake::kTab.record;
    KeyInput input;
    struct Case {
        const char16_t* queued;
        bool repeats;
    };
    // Each case asks twice, because the first look may already have taken keys off the device and
    // the second has to give the same answer. An empty queue does not count as repeats.
    for (const auto& [queued, repeats] :
         {Case{u"", false}, Case{u"\t", true}, Case{u"\t\t\t", true}, Case{u"\t\tab", false}, Case{u"a\t", false}}) {
        firmware.keyboard.Queue(queued);
        EXPECT_EQ(input.OnlyRepeatsQueued(tab), repeats) << ToUtf8(queued);
        EXPECT_EQ(input.OnlyRepeatsQueued(tab), repeats) << ToUtf8(queued);
        EXPECT_EQ(readAll(input), queued);
    }
    firmware.keyboard.Queue(fake::kTab);
    firmware.keyboard.Queue(fake::kShiftTab);
    // Tab with Shift is another key than Tab, although both are tabs, so the whole record has to
    // be compared.
    EXPECT_FALSE(input.OnlyRepeatsQueued(tab));
    EXPECT_EQ(readAll(input).size(), 2u);

    firmware.keyboard.Queue(u"\t\tab");
    EXPECT_FALSE(input.OnlyRepeatsQueued(tab));
    // Looking ahead took both tabs and the "a" that ended the search, so only "b" is left in the
    // device. Dropping has to clear both places.
    EXPECT_EQ(firmware.keyboard.Waiting(), 1u);
    input.DropQueued();
    EXPECT_FALSE(input.Read());

    // More repeats than any keyboard queues are not all read ahead.
    firmware.keyboard.Queue(std::u16string(1000, u'\t'));
    EXPECT_TRUE(input.OnlyRepeatsQueued(tab));
    EXPECT_GT(firmware.keyboard.Waiting(), 0u);
    EXPECT_EQ(readAll(input).size(), 1000u);

    firmware.Remove<KeyCodeInputProtocol>();
    KeyInput fallback;
    firmware.keyboard.Queue(u"\t\t");
    EXPECT_FALSE(fallback.OnlyRepeatsQueued(tab));
    EXPECT_EQ(firmware.keyboard.Waiting(), 2u);
    fallback.DropQueued();
    EXPECT_EQ(readAll(fallback), u"\t\t");
}

// Focusing a disabled view does nothing, and EnsureFocus picks the first enabled one, b. Navigate
// only returns a view and leaves the focus on b, so all cases start there. First and Last ignore
// whether a view is enabled, which is why First gives a.
TEST_F(Input, TheChainSkipsDisabledViews) {
    chain.AddOrUpdate(a->GetView(), false);
    Focus(a);
    EXPECT_EQ(Focused(), nullptr);
    chain.EnsureFocus();
    EXPECT_EQ(Focused(), b->GetView());

    const std::pair<FocusTarget, const Recorder*> cases[] = {
        {FocusTarget::Previous, nullptr}, {FocusTarget::Next, c},        {FocusTarget::First, a},
        {FocusTarget::Last, c},           {FocusTarget::LastEnabled, c}, {FocusTarget::FirstEnabled, b},
    };
    for (const auto& [target, expected] : cases)
        EXPECT_EQ(chain.Navigate(target), expected ? expected->GetView() : nullptr);
}

TEST_F(Input, TheChainCanBeRearranged) {
    const auto order = [&] {
        // Walks the chain from its start to its end and reads the order from the log. The space in
        // " focus" keeps the "unfocus" entries out.
        for (chain.FocusFirst(); CView* next = chain.Navigate(FocusTarget::Next);) chain.SetFocus(next);
        std::string names;
        for (const std::string& entry : Take()) names += entry.ends_with(" focus") ? entry.substr(0, 1) : "";
        return names;
    };
    // The views named here share out the places they already had, so b and c swap while a stays
    // first.
    chain.Reorder(std::array{c->GetView(), b->GetView()});
    EXPECT_EQ(order(), "acb");
    chain.InsertAfter(a->GetView(), std::array{page->GetView()});
    EXPECT_EQ(order(), "apcb");
    chain.Remove(std::array{c->GetView(), b->GetView()});
    // The walk above ended on b, so removing b takes the focus away instead of passing it on.
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_EQ(order(), "ap");
}

// As the fields of a date editor do each time it is opened and closed on the same page.
TEST_F(Input, ViewsInsertedAndRemovedOverAndOverLeaveNoTrace) {
    // Counts the chain entries read by a hundred insertions and removals, which would grow from
    // round to round if removed views left anything behind.
    const auto hundredTimes = [&] {
        return WorkOf([&] {
                   for (int i = 0; i < 100; ++i) {
                       chain.InsertAfter(a->GetView(), std::array{page->GetView()});
                       chain.Remove(std::array{page->GetView()});
                   }
               })
            .chainEntriesRead;
    };
    const uint64_t first = hundredTimes();
    for (int i = 0; i < 50; ++i) hundredTimes();
    EXPECT_LE(hundredTimes(), 2 * first);

    Focus(a);
    EXPECT_EQ(chain.Navigate(FocusTarget::Next), b->GetView());
    // The page has to come directly after a, even after thousands of earlier insertions and
    // removals, and c has to stay last.
    chain.InsertAfter(a->GetView(), std::array{page->GetView()});
    EXPECT_EQ(chain.Navigate(FocusTarget::Next), page->GetView());
    EXPECT_EQ(chain.Navigate(FocusTarget::Last), c->GetView());
}

// The chain is cleared while the focus is on its way from a to b. The change has to stop there, so
// b gets no focus event.
TEST_F(Input, ADialogOpenedOnLosingTheFocusDoesNotTakeItAgain) {
    Focus(a);
    a->reaction = {"unfocus", [&] { chain.Clear(); }};
    Take();
    Focus(b);
    EXPECT_EQ(Take(), Log{"a unfocus"});
}

// Everything that can point at a view points at b when it goes: focus, last focus, link, hover and
// pointer capture. Afterwards the release over a is just a move, Enter reaches nobody, and the
// chain leads from a straight to c.
TEST_F(Input, AViewThatIsHoveredFocusedAndPressedCanBeDestroyed) {
    Focus(b);
    SetLastFocusedView(b->GetView());
    page->GetView()->SetLinkedView(b->GetView());
    firmware.MoveMouse(210, 70);
    firmware.SetMouseButton(MouseButton::Primary);
    b->GetView()->Remove();
    Take();

    firmware.MoveMouse(10, 10);
    firmware.SetMouseButton(MouseButton::None);
    firmware.Press(fake::kEnter);
    EXPECT_EQ(Take(), (Log{"a move", "a move"}));
    EXPECT_EQ(LastFocusedView(), nullptr);
    EXPECT_EQ(page->GetView()->GetLinkedView(), nullptr);
    Focus(a);
    EXPECT_EQ(chain.Navigate(FocusTarget::Next), c->GetView());
}

TEST_F(Input, AWidgetMayRemoveItsOwnPageInAnyEvent) {
    // Clears the fixture's page away, so that the pointer meets only the pages made in the loop.
    page->GetView()->Remove();
    for (const char* event : {"move", "press", "release", "focus", "click", "key 9", "leave", "elsewhere", "unfocus"}) {
        // The weak reference turns null when the view is destroyed, which is how the test sees
        // that the event really came.
        const WeakView doomed = CreateWidget<Recorder>(Desktop(), "page", log, IntRect{0, 0, 500, 300})->GetView();
        auto* widget = CreateWidget<Recorder>(doomed, "widget", log, IntRect{0, 0, 100, 100});
        widget->reaction = {event, [&] { doomed->Remove(); }};
        chain.AddOrUpdate(widget->GetView(), true);
        chain.AddOrUpdate(doomed, true);

        firmware.Click(10, 10);
        firmware.Press(fake::kEnter);
        // Hits the page outside the widget and so brings the last three events: leave, elsewhere
        // and unfocus. For the focus to move, the page has to be in the chain itself.
        firmware.Click(200, 200);
        EXPECT_EQ(doomed, nullptr) << event;
    }
}

}  // namespace
}  // namespace ovani::test
