/*
 * Sets up the toolkit on the fake firmware and takes it down again, and turns a test's wishes into
 * what a user would do. The constructor starts the main loop as the firmware's program; after
 * that, tests change widgets or move the mouse, and Settle lets the loop catch up. The fixture is
 * also the host that maps keys and the pointer device that reports the mouse, so it unhooks itself
 * from the application before it is gone.
 */
#include "tests/gui/gui_fixture.h"

#include "gui/text/font_table.h"
#include "include/font_files.h"
#include "platform/base/strings.h"
#include "tests/gui/board_artwork.h"
#include "tests/support/paths.h"

namespace ovani::test {
namespace {

constexpr std::pair<fake::Key, EngineAction> kKeyMap[] = {
    {fake::kLeft, EngineAction::Left},
    {fake::kRight, EngineAction::Right},
    {fake::kUp, EngineAction::Up},
    {fake::kDown, EngineAction::Down},
    {fake::kPageUp, EngineAction::PageUp},
    {fake::kPageDown, EngineAction::PageDown},
    {fake::kHome, EngineAction::Home},
    {fake::kEnd, EngineAction::End},
    {fake::kEnter, EngineAction::Enter},
    {fake::kEsc, EngineAction::Escape},
    {fake::kTab, EngineAction::Tab},
    {fake::kBackspace, EngineAction::Backspace},
    {u'+', EngineAction::Plus},
    {u'-', EngineAction::Minus},
    {u' ', EngineAction::Space},
};

}  // namespace

// Order matters: pictures and fonts are in place before the GUI opens, and host and pointer device
// before the loop that relies on them starts.
GuiTest::GuiTest() {
    InstallBoardArtwork(firmware);
    GetFontTable().Add(kRegularFontFile, ReadHostFile(AssetPath("regular.ttf")));
    GetFontTable().Add(kBoldFontFile, ReadHostFile(AssetPath("bold.ttf")));
    GetFontTable().Add(kCjkFontFile, ReadHostFile(AssetPath("cjk.ttf")));

    EXPECT_EQ(GetGuiRoot().Open(&firmware.graphics.protocol), Status::Success);
    GetGuiApplication().SetHost(this);
    GetGuiApplication().SetPointerDevice(this);
    firmware.Start([] { GetGuiApplication().RunMainLoop(); });
}

GuiTest::~GuiTest() {
    // A modal loop may run inside the main loop, so one request to quit may not be enough: the
    // round repeats until the program has ended. The root is closed after that, when no loop can
    // still draw on it.
    while (firmware.GetState() == fake::State::Running) {
        GetGuiApplication().EndModalLoop();
        GetGuiApplication().Quit();
        Settle();
    }
    GetGuiRoot().Close();
    GetGuiApplication().SetHost(nullptr);
    GetGuiApplication().SetPointerDevice(nullptr);
    GetFontTable().Clear();
}

EngineAction GuiTest::MapKeyToAction(const KeyRecord& key) {
    // Must come before the table, which ignores the shift state and would take this for a plain
    // Tab.
    if (key.unicodeChar == efi::kCharTab && (key.shiftState & efi::kLeftShiftPressed)) return EngineAction::ShiftTab;
    for (const auto& [known, action] : kKeyMap) {
        if (known.record.scanCode == key.scanCode && known.record.unicodeChar == key.unicodeChar) return action;
    }
    if (IsDigit(key.unicodeChar)) return EngineAction::Digit;
    // Letters are told by having two cases: 'a' and 'A' differ, while '%' is the same both ways
    // and gives None.
    return ToUpper(key.unicodeChar) != ToLower(key.unicodeChar) ? EngineAction::Letter : EngineAction::None;
}

Status GuiTest::GetState(PointerState& state) {
    if (!firmware.mouse.HasPendingInput()) return Status::NotReady;
    BoardMouseProtocol& mouse = firmware.mouse.protocol;
    MouseButton button{};
    RETURN_IF_FAILED(mouse.Poll(&mouse));
    RETURN_IF_FAILED(mouse.GetPosition(&mouse, &state.x, &state.y));
    RETURN_IF_FAILED(mouse.GetButton(&mouse, &button));
    // The device reports a single button value, so at most one of the five flags is set, and a
    // turn of the wheel counts as a button.
    state.primary = button == MouseButton::Primary;
    state.secondary = button == MouseButton::Secondary;
    state.third = button == MouseButton::Third;
    state.scrollUp = button == MouseButton::WheelUp;
    state.scrollDown = button == MouseButton::WheelDown;
    return Status::Success;
}

void GuiTest::Bind(CControl& control, Attributes attributes) {
    control.SetItem(ItemOf(&control));
    control.ApplyAttributes(attributes);
    control.SetNotify([this](ItemDescriptor* item, ControlNotification& notification) {
        notifications.push_back({notification, item});
        // Runs a copy, so the owner may replace or clear onNotify from inside its own call.
        if (const ControlNotify owner = onNotify) owner(item, notification);
    });
    control.SetState(ControlState::Normal);
    control.RegisterFocus();
}

void GuiTest::SetText(CControl* control, std::u16string_view text) {
    control->SetValueType(GuiValueType::Text);
    control->SetValue(text);
}

CView* GuiTest::AddBox(CView* parent, const IntRect& place, Color color) {
    CView* view = CView::Create(parent);
    view->SetPosition(place.left, place.top);
    view->SetSize(place.Width(), place.Height());
    view->SetBackgroundColor(color);
    return view;
}

std::vector<ControlEvent> GuiTest::TakeEvents() {
    std::vector<ControlEvent> events;
    for (const Notification& notification : std::exchange(notifications, {})) events.push_back(notification.event);
    return events;
}

void GuiTest::Hover(const CView* view) {
    firmware.MoveMouse(view->GetAbsX() + view->GetWidth() / 2, view->GetAbsY() + view->GetHeight() / 2);
}

void GuiTest::Click(const CView* view) {
    Hover(view);
    firmware.SetMouseButton(MouseButton::Primary);
    firmware.SetMouseButton(MouseButton::None);
}

void GuiTest::ClickText(std::u16string_view text) {
    Settle();
    const auto found = FindText(text);
    ASSERT_TRUE(found) << "no text \"" << ToUtf8(text) << "\" among:\n" << DescribeScreen();
    firmware.Click(found->CenterX(), found->CenterY());
}

kit2d::Bitmap GuiTest::Picture() { return Picture(GetScreen().Bounds()); }

kit2d::Bitmap GuiTest::Picture(const IntRect& part) {
    Settle();
    kit2d::Bitmap picture(part.Width(), part.Height());
    for (int y = 0; y < part.Height(); ++y) {
        // Rows lie one after another: on a display 1024 wide, a part at (100, 50) starts at 50 *
        // 1024 + 100 = 51300.
        const uint32_t* row = &firmware.graphics.Pixels().at((part.top + y) * firmware.graphics.Width() + part.left);
        // The alpha byte is forced to full so that display pixels compare equal to opaque Color
        // constants.
        std::transform(row, row + part.Width(), picture.Row(y), [](uint32_t pixel) { return pixel | kit2d::kBlack; });
    }
    return picture;
}

Color GuiTest::PixelAt(int x, int y) { return Picture(IntRect::FromSize(x, y, 1, 1)).At(0, 0); }

}  // namespace ovani::test

// GoogleTest finds this through the namespace of its argument, so it must stay in the one of
// IntRect.
void ovani::kit2d::PrintTo(const IntRect& rect, std::ostream* stream) {
    *stream << '{' << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << '}';
}
