// The easy mode on the reference board: what it shows, what it refreshes, and the settings that its panels change.
#include "engine/variables/cache.h"
#include "include/variables/setup.h"
#include "platform/base/strings.h"
#include "setupui/session/features.h"
#include "tests/setupui/setup_user.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

class EasyMode : public SystemTest {
protected:
    EasyMode() {
        Preset<SetupVariable>([](SetupVariable& setup) { setup.startInEasyMode = 1; });
        EnterSetup();
        firmware.RunFor(500);
    }
};

TEST_F(EasyMode, StartsFromSetupAndShowsTheBoard) {
    EXPECT_TRUE(Features().isEasyModeShown());
    SaveScreenshot("easy-mode");
    for (const auto* text : {u"Brask M100-ORBIT", u"Orbit R7 3800 8-Core Processor", u"Speed: 3600 MHz",
                             u"Memory: 32768 MB (DDR4 3200MHz)", u"DIMM_B2:", u"SATA6G_1:", u"RPM", u"Normal"}) {
        EXPECT_TRUE(ShowsText(text)) << ToUtf8(text);
    }
    EXPECT_FALSE(ShowsText(u"N/A RPM"));
}

TEST_F(EasyMode, F7SwitchesToTheAdvancedModeAndBack) {
    firmware.Press(fake::F(7));
    EXPECT_FALSE(Features().isEasyModeShown());
    EXPECT_TRUE(ShowsText(u"Hardware Monitor"));
    firmware.Press(fake::F(7));
    EXPECT_TRUE(Features().isEasyModeShown());
}

}  // namespace
}  // namespace ovani::test
