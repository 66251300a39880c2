#include <gtest/gtest.h>

#include "engine/input/key_map.h"
#include "engine/input/keys.h"
#include "engine/ui/action.h"
#include "engine/ui/application_host.h"
#include "engine/ui/hot_input.h"
#include "tests/fake/firmware.h"

namespace ovani {
namespace {

TEST(KeyMap, NeedsTheExactModifiers) {
    const std::pair<fake::Key, EngineAction> cases[] = {
        {fake::kTab, EngineAction::Tab},
        {fake::kTab.With(efi::kRightShiftPressed), EngineAction::ShiftTab},
        {fake::kTab.With(efi::kLeftShiftPressed | efi::kLeftAltPressed), EngineAction::None},
        {fake::kEnter.With(efi::kLeftControlPressed), EngineAction::None},
        {fake::kLeft, EngineAction::Left},
        {u'k', EngineAction::LetterK},
        {u'K', EngineAction::Letter},
        {u'7', EngineAction::Digit},
        {u'ж', EngineAction::None},
    };
    for (const auto& [key, action] : cases) EXPECT_EQ(MapKeyToControlAction(key.record), action);
}

TEST(UiAction, GivesTicksFirstAndThenOneKeyOfABurst) {
    fake::Firmware& firmware = fake::PowerOn();
    UiAction action;
    firmware.RunFor(350);
    firmware.keyboard.Queue(u"ab");
    ASSERT_TRUE(action.GetAction());
    // Without a ClearAction in between, the second call still holds the ticks, and the waiting
    // keys do not replace them.
    ASSERT_TRUE(action.GetAction());
    EXPECT_EQ(action.Ticks()->count, 3u);

    // Makes room for the next input. The key is then the a, and the b behind it is gone from the
    // queue as well.
    action.ClearAction();
    ASSERT_TRUE(action.GetAction());
    EXPECT_EQ(action.Key()->unicodeChar, u'a');
    EXPECT_EQ(firmware.keyboard.Waiting(), 0u);
}

TEST(UiAction, AReportOfTheLockKeysIsNoKey) {
    fake::PowerOn().keyboard.Queue(KeyRecord{.toggleState = efi::kKeyStateExposed | efi::kCapsLockActive});
    EXPECT_FALSE(UiAction().GetAction());
}

struct Application final : UiApplicationHost {
    uint16_t CurrentPage() const override { return 1; }
    bool CurrentPageIsModal() const override { return modal; }
    void ReloadAndShowPage(uint16_t) override {}
    void RequestRedraw() override {}
    void EndEdit() override {}
    void SetExit(bool) override {}
    void Destroy() override {}

    bool modal = false;
};

TEST(HotInput, FiresOnlyForItsOwnKeyOrArea) {
    fake::PowerOn();
    Application application;
    SetCurrentUiApplication(&application);
    UiHotKey hotKey({.scanCode = efi::kScanF5, .shiftState = kEitherShift});
    // Covers columns 10 to 13 and rows 5 and 6, so a click at column 14 is the first one outside.
    UiHotClick hotClick({10, 5, 4, 2});
    const auto fires = [](UiObject& object, auto input) {
        bool fired = false;
        // Replaced on each call, because it refers to the local flag of that call.
        object.SetCallback([&fired](const UiResultRecord&) { fired = true; });
        UiAction action;
        action.Set(input);
        const bool consumed = Succeeded(object.HandleAction(action));
        // An object that accepts an input also takes it out of the action, so success and an
        // emptied action must go together.
        EXPECT_EQ(consumed, !action.Key() && !action.Mouse());
        return fired;
    };
    EXPECT_TRUE(fires(hotKey, fake::F(5).With(efi::kLeftShiftPressed).record));
    EXPECT_FALSE(fires(hotKey, fake::F(5).record));
    EXPECT_TRUE(fires(hotClick, MouseAction{{13, 6}}));
    EXPECT_FALSE(fires(hotClick, MouseAction{{14, 6}}));
    application.modal = true;
    EXPECT_FALSE(fires(hotClick, MouseAction{{13, 6}}));
}

}  // namespace
}  // namespace ovani
