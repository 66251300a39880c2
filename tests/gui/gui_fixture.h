// The toolkit on the fake firmware, with the board's fonts and pictures, and its main loop running. A test builds
// widgets on the desktop and then acts as a user: `firmware.Press(fake::kDown)`, `firmware.Click(x, y)`,
// `firmware.RunFor(400)`. A pass of the loop takes 10 ms of the fake's clock; modal loops need nothing special.
#pragma once

#include <gmock/gmock.h>

#include "gui/controls/control.h"
#include "gui/core/application.h"
#include "gui/core/focus_chain.h"
#include "gui/core/gui_root.h"
#include "gui/core/screen.h"
#include "tests/fake/firmware.h"
#include "tests/gui/visible_texts.h"
#include "tests/kit2d/pictures.h"

namespace ovani::test {

class GuiTest : public testing::Test, public GuiHost, public PointerSource {
protected:
    GuiTest();
    ~GuiTest() override;

    static CView* Desktop() { return GetGuiRoot().GetDesktopView(); }
    static CView* Focused() { return GetFocusChain().GetFocusedView(); }
    static void Focus(const CGuiObject* widget) { GetFocusChain().SetFocus(widget->GetView()); }

    /// A control as a page binds it: with an item, the attributes, a callback that fills `notifications`, in the normal
    /// state, and in the focus chain if it is focusable.
    template <typename Control>
    Control* Add(CView* parent, Attributes attributes = {}) {
        Control* control = CreateWidget<Control>(parent);
        Bind(*control, attributes);
        return control;
    }
    void Bind(CControl& control, Attributes attributes);
    static void SetText(CControl* control, std::u16string_view text);
    /// A plain view of one colour.
    static CView* AddBox(CView* parent, const IntRect& place, Color color);

    /// The item that Add gave the control.
    static ItemDescriptor* ItemOf(CControl* control) { return reinterpret_cast<ItemDescriptor*>(control); }
    /// The events of `notifications`, which it empties.
    std::vector<ControlEvent> TakeEvents();

    /// Lets the loop draw what the test has changed.
    void Settle() { firmware.program.Settle(); }
    /// In the middle.
    void Hover(const CView* view);
    void Click(const CView* view);
    void ClickText(std::u16string_view text);

    /// The display, once settled, or a part of it.
    kit2d::Bitmap Picture();
    kit2d::Bitmap Picture(const IntRect& part);
    Color PixelAt(int x, int y);
    void HideCursor() { GetScreen().GetCursorView()->SetVisible(false); }

    EngineAction MapKeyToAction(const KeyRecord& key) override;
    void RunPendingPageSwitch() override {}
    void ApplyFormsetChanges() override {}
    Status GetState(PointerState& state) override;
    void Idle() override {}

    struct Notification : ControlNotification {
        ItemDescriptor* item;
    };

    fake::Firmware& firmware = fake::PowerOn();
    std::vector<Notification> notifications;
    /// Runs for each notification, as the owner.
    ControlNotify onNotify;
};

}  // namespace ovani::test

namespace ovani::kit2d {
void PrintTo(const IntRect& rect, std::ostream* stream);
}
