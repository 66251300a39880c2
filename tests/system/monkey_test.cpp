// A monkey at the keyboard and the mouse: random keys and clicks to POST and setup, from a seed, with no fault (the
// sanitizers watch) and no hang (the fake fails a program that neither takes its input nor ends). When the program
// ends, by a reset, a boot or a return, setup opens again and the monkey goes on.
//
// The short run below is part of the tests. tools/monkey runs it long: OVANI_MONKEY_SEED and OVANI_MONKEY_ACTIONS set
// the seed and the number of keys and clicks, and a failure prints the seed and the step to replay.
#include <cstdlib>
#include <random>

#include "platform/base/strings.h"
#include "setupui/session/session.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

using fake::Key;

uint64_t Setting(const char* name, uint64_t otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : otherwise;
}

class Monkey {
public:
    Monkey(fake::Firmware& firmware, uint64_t seed) : firmware_(firmware), random_(seed) {}

    void Act() {
        const unsigned roll = Below(100);
        if (roll < 45) {
            firmware_.Press(NavigationKey());
        } else if (roll < 60) {
            firmware_.Press(Key(static_cast<char16_t>(u' ' + Below(95))));
        } else if (roll < 68) {
            firmware_.Press(fake::F(1 + static_cast<int>(Below(12))).With(Modifiers()));
        } else if (roll < 72) {
            firmware_.Press(Key(static_cast<char16_t>(Below(0x10000))).With(Modifiers()));
        } else if (roll < 92) {
            static constexpr MouseButton kButtons[] = {MouseButton::Primary, MouseButton::Primary,
                                                       MouseButton::Primary, MouseButton::Secondary,
                                                       MouseButton::WheelUp, MouseButton::WheelDown};
            firmware_.Click(X(), Y(), kButtons[Below(std::size(kButtons))]);
        } else if (roll < 97) {
            firmware_.Drag(X(), Y(), X(), Y());
        } else {
            firmware_.MoveMouse(X(), Y());
            firmware_.program.Settle();
        }
    }

private:
    unsigned Below(unsigned bound) { return std::uniform_int_distribution<unsigned>(0, bound - 1)(random_); }
    int32_t X() { return static_cast<int32_t>(Below(firmware_.graphics.Width() + 40)) - 20; }
    int32_t Y() { return static_cast<int32_t>(Below(firmware_.graphics.Height() + 40)) - 20; }

    uint32_t Modifiers() {
        static constexpr uint32_t kModifiers[] = {
            0, 0, 0, 0, efi::kLeftShiftPressed, efi::kLeftControlPressed, efi::kLeftAltPressed, efi::kRightAltPressed};
        return kModifiers[Below(std::size(kModifiers))];
    }

    Key NavigationKey() {
        // Esc is rarer than the rest, or the monkey would spend its time in the exit dialog.
        static constexpr Key kKeys[] = {fake::kUp,     fake::kDown,  fake::kLeft,      fake::kRight,    fake::kUp,
                                        fake::kDown,   fake::kEnter, fake::kEnter,     fake::kTab,      fake::kShiftTab,
                                        fake::kHome,   fake::kEnd,   fake::kPageUp,    fake::kPageDown, fake::kInsert,
                                        fake::kDelete, fake::kEsc,   fake::kBackspace, Key(u'+'),       Key(u'-')};
        return kKeys[Below(std::size(kKeys))].With(Below(8) == 0 ? Modifiers() : 0);
    }

    fake::Firmware& firmware_;
    std::mt19937_64 random_;
};

using MonkeyTest = SystemTest;

TEST_F(MonkeyTest, RandomKeysAndClicksToPostAndSetupCauseNoFaultAndNoHang) {
    const uint64_t seed = Setting("OVANI_MONKEY_SEED", 21);
    const uint64_t actions = Setting("OVANI_MONKEY_ACTIONS", 600);
    Monkey monkey(firmware, seed);
    StartPost();
    unsigned openings = 1;
    for (uint64_t step = 0; step < actions; ++step) {
        if (firmware.GetState() != fake::State::Running) {
            ++openings;
            firmware.resetType.reset();
            firmware.Start([] { RunGraphicalSetup(); });
        }
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << step);
        monkey.Act();
        if (HasFatalFailure()) return;
    }
    RecordProperty("openings", static_cast<int>(openings));
}

}  // namespace
}  // namespace ovani::test
