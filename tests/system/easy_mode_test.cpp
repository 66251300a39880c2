// The easy mode on the reference board: what it shows, what it refreshes, and the settings that its panels change.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <tuple>

#include "board/sensors/fan_controller.h"
#include "engine/forms/tables.h"
#include "engine/variables/cache.h"
#include "gui/controls/control.h"
#include "include/protocols/memory_modules.h"
#include "include/variables/fan.h"
#include "include/variables/overclock.h"
#include "include/variables/setup.h"
#include "platform/base/bytes.h"
#include "platform/base/load_option.h"
#include "platform/base/protocols.h"
#include "platform/base/strings.h"
#include "post/boot/load_options.h"
#include "setupui/board/board_info.h"
#include "setupui/board/fan_tuning.h"
#include "setupui/session/features.h"
#include "tests/setupui/setup_user.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

struct BootOptionToPut {
    std::u16string description;
    uint32_t attributes = kLoadOptionActive;
    DevicePath path = DevicePath().AppendFile(u"\\none.efi");
};

class EasyMode : public SystemTest {
protected:
    // Three options, of which the second is hidden.
    EasyMode() : EasyMode({{u"First disk"}, {u"Hidden tool", kLoadOptionActive | kLoadOptionHidden}, {u"Network"}}) {}

    explicit EasyMode(const std::vector<BootOptionToPut>& options) {
        Preset<SetupVariable>([](SetupVariable& setup) { setup.startInEasyMode = 1; });
        PutBootOptions(options);
        EnterSetup();
        firmware.RunFor(500);
    }

    // Numbered from 1, in BootOrder in that order, and found as the boot manager finds them before setup.
    void PutBootOptions(const std::vector<BootOptionToPut>& options) {
        std::vector<uint16_t> order;
        for (const BootOptionToPut& put : options) {
            order.push_back(static_cast<uint16_t>(order.size() + 1));
            const LoadOption option{put.attributes, put.description, put.path};
            firmware.variables.Put(OptionVariableName(u"Boot", order.back()), efi::kGlobalVariableGuid,
                                   option.ToVariable());
        }
        firmware.variables.Put(u"BootOrder", efi::kGlobalVariableGuid, BytesOfElements(order));
        firmware.Start([] { (void)EnumerateLoadOptions(); });
    }

    std::vector<uint16_t> StoredBootOrder() {
        const Bytes bytes = firmware.variables.Data(u"BootOrder", efi::kGlobalVariableGuid);
        std::vector<uint16_t> order(bytes.size() / 2);
        std::memcpy(order.data(), bytes.data(), bytes.size());
        return order;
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

// What the page shows, its figures left out: the clock and the read-outs change from one second to the next.
std::multiset<std::string> ShownWords() {
    std::multiset<std::string> words;
    for (const VisibleText& shown : VisibleTexts()) {
        std::string text = ToUtf8(shown.text);
        std::erase_if(text, [](char c) { return c >= '0' && c <= '9'; });
        words.insert(text);
    }
    return words;
}

TEST_F(EasyMode, EveryTextFollowsTheLanguageChosenOnThePageAtOnce) {
    // The header's button names the language in use; the page shown anew is the one built in that language.
    for (const auto& [from, to] :
         {std::pair{u"English", u"Français"}, {u"Français", u"한국어"}, {u"한국어", u"Deutsch"}}) {
        ClickText(from);
        ClickText(to);
        WaitForRest();
        const std::multiset<std::string> switched = ShownWords();
        firmware.Press(fake::F(7));
        firmware.Press(fake::F(7));
        WaitForRest();
        ASSERT_TRUE(Features().isEasyModeShown());
        const std::multiset<std::string> fresh = ShownWords();
        std::vector<std::string> stale;
        std::set_difference(switched.begin(), switched.end(), fresh.begin(), fresh.end(), std::back_inserter(stale));
        EXPECT_THAT(stale, testing::IsEmpty()) << ToUtf8(to);
        EXPECT_EQ(switched.size(), fresh.size()) << ToUtf8(to);
    }
}

TEST_F(EasyMode, F7SwitchesToTheAdvancedModeAndBack) {
    firmware.Press(fake::F(7));
    EXPECT_FALSE(Features().isEasyModeShown());
    EXPECT_TRUE(ShowsText(u"Hardware Monitor"));
    firmware.Press(fake::F(7));
    EXPECT_TRUE(Features().isEasyModeShown());
}

TEST_F(EasyMode, F10StoresTheDraggedOrderAroundAHiddenOptionAndTheSteppedPreset) {
    const std::vector<uint16_t> before = StoredBootOrder();
    ASSERT_TRUE(ShowsText(u"First disk"));
    EXPECT_FALSE(ShowsText(u"Hidden tool"));
    // A click is no drag.
    ClickText(u"Network");
    firmware.Press(fake::F(10));
    WaitForRest();
    EXPECT_TRUE(ShowsText(u"You have not made any changes"));
    firmware.Press(fake::kEsc);
    WaitForRest();

    const VisibleText network = *FindText(u"Network");
    const VisibleText first = *FindText(u"First disk");
    firmware.Drag(network.CenterX(), network.CenterY(), network.CenterX(), first.rect.top - 6);
    WaitForRest();
    ClickText(u"Normal");  // steps to OVANI Optimal
    EXPECT_TRUE(ShowsText(u"OVANI Optimal"));

    firmware.Press(fake::F(10));
    WaitForRest();
    firmware.Press(fake::kEnter);
    EXPECT_EQ(firmware.GetState(), fake::State::Reset);
    EXPECT_EQ(StoredBootOrder(), (std::vector<uint16_t>{3, 2, 1})) << before.size();
    EXPECT_EQ(firmware.variables.Get<SetupVariable>().tuningPreset, TuningPreset::Optimal);
    EXPECT_EQ(firmware.variables.Get<OcSettingsVariable>().performanceBoost, 1);
}

// A choice made on the page is kept by the page until it is handed over: whatever shows the page again shows it
// again, and only the defaults drop it. A change after the page came back starts from what is shown.
class ChoiceOnThePage;
struct Choice {
    const char* name;
    void (*make)(ChoiceOnThePage&);
    void (*takeBack)(ChoiceOnThePage&);
    bool (*isShown)(ChoiceOnThePage&);
    bool (*isStored)(ChoiceOnThePage&);
    bool (*isStoredAsBefore)(ChoiceOnThePage&);
};
struct RoadAfterChoice {
    const char* name;
    void (*take)(ChoiceOnThePage&);
    bool keeps;
};
void PrintTo(const Choice& choice, std::ostream* out) { *out << choice.name; }
void PrintTo(const RoadAfterChoice& road, std::ostream* out) { *out << road.name; }

class ChoiceOnThePage : public EasyMode, public testing::WithParamInterface<std::tuple<Choice, RoadAfterChoice>> {
public:
    template <typename... Keys>
    void Press(Keys... keys) {
        for (const fake::Key key : {keys...}) {
            firmware.Press(key);
            WaitForRest();
        }
    }
    template <typename... Texts>
    void Click(Texts... texts) {
        for (const std::u16string_view text : {std::u16string_view(texts)...}) {
            ClickText(text);
            WaitForRest();
        }
    }
    void Drag(std::u16string_view moved, std::u16string_view above) {
        const VisibleText from = *FindText(moved);
        firmware.Drag(from.CenterX(), from.CenterY(), from.CenterX(), FindText(above)->rect.top - 6);
        WaitForRest();
    }
    void ClickAt(int x, int y) {
        firmware.Click(x, y);
        WaitForRest();
    }
    using EasyMode::StoredBootOrder;
    void TakeBackTheChoice() { std::get<Choice>(GetParam()).takeBack(*this); }
    bool IsNetworkFirst() { return FindText(u"Network")->rect.top < FindText(u"First disk")->rect.top; }
    bool IsPresetStored(TuningPreset preset, uint8_t performanceBoost) {
        return firmware.variables.Get<SetupVariable>().tuningPreset == preset &&
               firmware.variables.Get<OcSettingsVariable>().performanceBoost == performanceBoost;
    }
};

TEST_P(ChoiceOnThePage, IsShownAndStoredByF10UnlessDropped) {
    const auto& [choice, road] = GetParam();
    choice.make(*this);
    ASSERT_TRUE(choice.isShown(*this));
    road.take(*this);
    ASSERT_TRUE(Features().isEasyModeShown());
    EXPECT_EQ(choice.isShown(*this), road.keeps);
    firmware.Press(fake::F(10));
    WaitForRest();
    firmware.Press(fake::kEnter);
    EXPECT_EQ(firmware.GetState(), fake::State::Reset);
    EXPECT_TRUE(road.keeps ? choice.isStored(*this) : choice.isStoredAsBefore(*this));
}

const std::vector<uint16_t> kDragged{3, 2, 1}, kUndragged{1, 2, 3};
constexpr int kPreviousPresetX = 791, kPreviousPresetY = 278;  // the arrow left of the preset's name

const Choice kChoices[] = {
    {"Drag", [](ChoiceOnThePage& t) { t.Drag(u"Network", u"First disk"); },
     [](ChoiceOnThePage& t) { t.Drag(u"First disk", u"Network"); },
     [](ChoiceOnThePage& t) { return t.IsNetworkFirst(); },
     [](ChoiceOnThePage& t) { return t.StoredBootOrder() == kDragged; },
     [](ChoiceOnThePage& t) { return t.StoredBootOrder() == kUndragged; }},
    {"Step", [](ChoiceOnThePage& t) { t.Click(u"Normal"); },
     [](ChoiceOnThePage& t) { t.ClickAt(kPreviousPresetX, kPreviousPresetY); },
     [](ChoiceOnThePage&) { return bool(ShowsText(u"OVANI Optimal")); },
     [](ChoiceOnThePage& t) { return t.IsPresetStored(TuningPreset::Optimal, 1); },
     [](ChoiceOnThePage& t) { return t.IsPresetStored(TuningPreset::Normal, 0); }},
};

const RoadAfterChoice kRoadsAfterChoice[] = {
    {"FanPageByF6", [](ChoiceOnThePage& t) { t.Press(fake::F(6), fake::kEsc); }, true},
    {"FanPageByItsButton", [](ChoiceOnThePage& t) { t.Click(u"LumFan Control", u"Exit (ESC)"); }, true},
    {"FanPageTwice", [](ChoiceOnThePage& t) { t.Press(fake::F(6), fake::kEsc, fake::F(6), fake::kEsc); }, true},
    {"AdvancedModeAndBack", [](ChoiceOnThePage& t) { t.Press(fake::F(7), fake::F(7)); }, true},
    {"DefaultsCancelled", [](ChoiceOnThePage& t) { t.Press(fake::F(5)), t.Click(u"Cancel"); }, true},
    {"Defaults", [](ChoiceOnThePage& t) { t.Press(fake::F(5), fake::kEnter); }, false},
    {"FanPageThenDefaults", [](ChoiceOnThePage& t) { t.Press(fake::F(6), fake::kEsc, fake::F(5), fake::kEnter); },
     false},
    {"FanPageThenTakenBack", [](ChoiceOnThePage& t) { t.Press(fake::F(6), fake::kEsc), t.TakeBackTheChoice(); }, false},
};
INSTANTIATE_TEST_SUITE_P(, ChoiceOnThePage,
                         testing::Combine(testing::ValuesIn(kChoices), testing::ValuesIn(kRoadsAfterChoice)),
                         [](const auto& info) {
                             return std::string(std::get<Choice>(info.param).name) + "After" +
                                    std::get<RoadAfterChoice>(info.param).name;
                         });

// Options of each kind of device, and more than the list shows at once.
class EasyBootList : public EasyMode {
protected:
    EasyBootList() : EasyMode(Options()) {}

    static std::vector<BootOptionToPut> Options() {
        const auto legacy = [](uint8_t deviceType) {
            const uint8_t bbs[] = {deviceType, 0, 0, 0, 'x', 0};
            return DevicePath().Append(efi::kBbsNode, bbs);
        };
        const uint8_t partition[42] = {1};
        std::vector<BootOptionToPut> options = {
            {u"Disk file"},
            {u"Optical", kLoadOptionActive, DevicePath().Append(efi::kHardDriveNode, partition).AppendFile(u"\\a")},
            {u"USB stick", kLoadOptionActive, legacy(5)},
            {u"Floppy", kLoadOptionActive, legacy(1)},
        };
        for (const auto* name : {u"Spare 5", u"Spare 6", u"Spare 7", u"Spare 8"}) options.push_back({name});
        return options;
    }

    // The entry's own control, under its text.
    static const CControl& EntryOf(std::u16string_view description) {
        const auto text = FindTextContaining(description);
        for (CView* view = text ? text->view : nullptr; view; view = view->GetParent()) {
            const CControl* control = view->GetOwner() ? view->GetOwner()->AsControl() : nullptr;
            if (control && control->GetItem()) return *control;
        }
        ADD_FAILURE() << ToUtf8(description) << " is not listed";
        static const CControl* none = nullptr;
        return *none;
    }
};

TEST_F(EasyBootList, EachEntryShowsThePicturesOfItsDeviceKind) {
    SaveScreenshot("easy-mode-boot-list");
    const struct {
        const char16_t* description;
        uint16_t normal, focused, hover;
    } kCases[] = {
        {u"Disk file", 1809, 1810, 1811},
        {u"Optical", 1806, 1807, 1808},
        {u"USB stick", 1812, 1813, 1814},
        {u"Floppy", 1818, 1819, 1820},
    };
    for (const auto& [description, normal, focused, hover] : kCases) {
        ASSERT_TRUE(FindTextContaining(description)) << ToUtf8(description);
        const auto& images = EntryOf(description).GetStyle().images;
        EXPECT_EQ(std::tuple(images.normal.id, images.focused.id, images.hover.id), std::tuple(normal, focused, hover))
            << ToUtf8(description);
    }
}

TEST_F(EasyBootList, SwitchAllBringsTheListBackToItsFirstEntry) {
    ClickText(u"Disk file");
    for (int entry = 1; entry < 8; ++entry) firmware.Press(fake::kDown);
    WaitForRest();
    ASSERT_TRUE(ShowsText(u"Spare 8"));
    ASSERT_FALSE(ShowsText(u"Disk file"));
    ClickText(u"Switch all");
    EXPECT_FALSE(ShowsText(u"PELL System Tuning"));
    EXPECT_TRUE(ShowsText(u"Disk file"));
    SaveScreenshot("easy-mode-boot-list-all");

    ClickText(u"Spare 8");
    ClickText(u"Switch all");
    EXPECT_TRUE(ShowsText(u"PELL System Tuning"));
    EXPECT_TRUE(ShowsText(u"Disk file"));
    EXPECT_FALSE(ShowsText(u"Spare 8"));
}

TEST_F(EasyMode, DefaultsDropTheSteppedPreset) {
    ClickText(u"Normal");
    EXPECT_TRUE(ShowsText(u"OVANI Optimal"));
    firmware.Press(fake::F(5));
    WaitForRest();
    firmware.Press(fake::kEnter);
    WaitForRest();
    EXPECT_TRUE(ShowsText(u"Normal"));
    firmware.Press(fake::F(7));
    EXPECT_EQ(
        ReadAt<SetupVariable>(WorkingCache().View(*Tables().FindVariable(SetupVariable::kName, SetupVariable::kGuid)))
            ->tuningPreset,
        TuningPreset::Normal);
}

TEST_F(EasyMode, F6ProgramsEachProfileAndAppliesADraggedManualPoint) {
    firmware.Press(fake::F(6));
    WaitForRest();
    SaveScreenshot("fan-page");
    ASSERT_TRUE(ShowsText(u"Lum-Fan Control"));
    const auto stored = [] {
        return ReadAt<LumFan>(WorkingCache().View(*Tables().FindVariable(LumFan::kName, LumFan::kGuid)))->fans[0];
    };

    ClickText(u"Full Speed");
    EXPECT_EQ(stored().controlMode, FanControlMode::Disabled);
    EXPECT_EQ(board::FanDuty(0, 25), 0xFF);
    ClickText(u"Silent");
    EXPECT_EQ(stored().profile, FanProfile::Silent);
    EXPECT_LT(board::FanDuty(0, 25), 0xFF);

    ClickText(u"Manual");
    EXPECT_EQ(stored().profile, FanProfile::Manual);
    const uint8_t before = stored().middlePercent[kPwmDrive];
    // The middle point, dragged up.
    const FanCurveRecord& live = *LiveFanRecord(FanItemOf(0));
    const int x = 325 + 10 + live.manual.x[2] * 495 / 100;
    const int y = 244 + 10 + 246 - PercentFromDuty(live.manual.y[2]) * 246 / 100;
    firmware.Drag(x, y, x, y - 40);
    WaitForRest();
    SaveScreenshot("fan-page-dragged");
    ClickText(u"Undo");
    ClickText(u"Apply");
    EXPECT_EQ(stored().middlePercent[kPwmDrive], before);
    firmware.Drag(x, y, x, y - 40);
    WaitForRest();
    ClickText(u"Apply");
    EXPECT_GT(stored().middlePercent[kPwmDrive], before);

    firmware.Press(fake::kEsc);
    WaitForRest();
    EXPECT_TRUE(Features().isEasyModeShown());
}

TEST_F(EasyMode, F6DimsTheShownFansControlsWhileTheFocusIsOnTheFanList) {
    firmware.Press(fake::F(6));
    WaitForRest();
    const auto stored = [] {
        return ReadAt<LumFan>(WorkingCache().View(*Tables().FindVariable(LumFan::kName, LumFan::kGuid)))->fans[1];
    };
    ClickText(u"CHA1 FAN");
    ClickText(u"DC");
    ClickText(u"Manual");
    const Color bright = FindText(u"Silent")->color;
    const Color fanOff = FindText(u"Fan off")->color;
    firmware.Press(fake::kTab);  // to Optimize All, above the fans
    ASSERT_EQ(FocusedText(), u"Optimize All");
    firmware.Press(fake::kDown, fake::kDown, fake::kDown);
    ASSERT_EQ(FocusedText(), u"CHA2 FAN");
    WaitForRest();
    SaveScreenshot("fan-page-dimmed");
    for (const auto* text : {u"Standard", u"Silent", u"Turbo", u"Full Speed", u"Manual", u"Undo", u"Apply"})
        EXPECT_NE(FindText(text)->color, bright) << ToUtf8(text);
    EXPECT_NE(FindText(u"Fan off")->color, fanOff);
    // The pointer passes over them: the chassis fan keeps its manual curve.
    ClickText(u"Silent");
    EXPECT_EQ(stored().profile, FanProfile::Manual);

    // Out of the fan list, without choosing another fan: the controls are back, and the profile bar works again.
    firmware.Press(fake::kRight);
    ASSERT_EQ(FocusedText(), u"PWM");
    WaitForRest();
    SaveScreenshot("fan-page-undimmed");
    EXPECT_EQ(FindText(u"Silent")->color, bright);
    EXPECT_EQ(FindText(u"Fan off")->color, fanOff);
    ClickText(u"Silent");
    EXPECT_EQ(stored().profile, FanProfile::Silent);
}

TEST_F(EasyMode, OptimizeAllHasTheBoardCalibrateEachFanAndStartsTheCurvesThere) {
    firmware.Press(fake::F(6));
    WaitForRest();
    const uint8_t programmed = board::FanDuty(0, 40);
    EXPECT_EQ(LiveFanRecord(FanItemOf(0))->minimumDuty, 51);
    ClickText(u"CHA1 FAN");
    ClickText(u"DC");  // the chassis fan now runs on a lower voltage, at which it stalls sooner
    EXPECT_EQ(LiveFanRecord(FanItemOf(1))->minimumDuty, 153);

    ClickText(u"Optimize All");
    const auto found = firmware.variables.Get<FanCalibrateData>();
    EXPECT_EQ(std::vector<uint8_t>(std::begin(found.minimumPercent), std::end(found.minimumPercent)),
              (std::vector<uint8_t>{29, 45, 14}));
    const auto drives = firmware.variables.Get<FanCalibrateFlag>();
    EXPECT_EQ(drives.fans[0], FanCalibration::Pwm);
    EXPECT_EQ(drives.fans[1], FanCalibration::Dc);
    EXPECT_EQ(drives.fans[2], FanCalibration::Pwm);
    // The measurement left the fans on their programmed curves, and the manual curves now start at what was found.
    EXPECT_EQ(board::FanDuty(0, 40), programmed);
    for (const auto& [fan, percent] : {std::pair{0, 29}, std::pair{1, 45}, std::pair{2, 14}}) {
        const FanCurveRecord& live = *LiveFanRecord(FanItemOf(fan));
        EXPECT_EQ(live.minimumDuty, DutyFromPercent(percent)) << fan;
        EXPECT_EQ(live.manual.y[0], DutyFromPercent(percent)) << fan;
    }
    SaveScreenshot("fan-page-optimized");

    // The processor's fan stalls at the 20 percent that its manual curve started at: the curve now starts higher.
    ClickText(u"CPU FAN");
    ClickText(u"Manual");
    const FanSettings cpu =
        ReadAt<LumFan>(WorkingCache().View(*Tables().FindVariable(LumFan::kName, LumFan::kGuid)))->fans[0];
    EXPECT_EQ(cpu.lowerPercent[kPwmDrive], 29);
    SaveScreenshot("fan-page-optimized-manual");
}

TEST_F(EasyMode, F6FanOffLetsAChassisFanOnDcStopUntilItIsSwitchedToPwm) {
    firmware.Press(fake::F(6));
    WaitForRest();
    const auto stored = [] {
        return ReadAt<LumFan>(WorkingCache().View(*Tables().FindVariable(LumFan::kName, LumFan::kGuid)))->fans[1];
    };
    const auto stopsBelowFirstPoint = [] {
        const FanCurveRecord& live = *LiveFanRecord(FanItemOf(1));
        return board::FanDuty(1, live.manual.x[1] - 1) == 0;
    };
    ClickText(u"CHA1 FAN");
    ClickText(u"DC");
    ClickText(u"Manual");
    firmware.Click(770, 586);  // the fan-off box
    WaitForRest();
    SaveScreenshot("fan-page-fan-off");
    ClickText(u"Apply");
    EXPECT_EQ(stored().allowStop, 1);
    EXPECT_TRUE(LiveFanRecord(FanItemOf(1))->fanOff);
    EXPECT_TRUE(stopsBelowFirstPoint());

    ClickText(u"PWM");
    EXPECT_FALSE(LiveFanRecord(FanItemOf(1))->fanOff);
    EXPECT_FALSE(stopsBelowFirstPoint());
}

TEST_F(EasyMode, AMemoryProfileChosenInVextroGoesToTheBoardAndStaysChosen) {
    // The board keeps the choice over a reset, in a variable of its own that the service reads back.
    const auto chosen = [] {
        uint8_t selection = 0;
        LocateProtocol<MemoryProfileProtocol>()->GetSelection(&selection);
        return selection;
    };
    constexpr int kDropDownX = 222, kDropDownY = 381;  // above the description, which also says "Disabled"
    firmware.Click(kDropDownX, kDropDownY);
    WaitForRest();
    ClickText(u"Profile#1");
    WaitForRest();
    SaveScreenshot("easy-mode-memory-profile");
    EXPECT_EQ(chosen(), 0);
    EXPECT_TRUE(ShowsText(u"DDR4-3600 16-19-19-39 1.35V"));
    EXPECT_EQ(GetPlatformValue(PlatformItem::DramMillivolts), 1350);
    // The page shown again after the fan page reads the choice back.
    firmware.Press(fake::F(6));
    WaitForRest();
    firmware.Press(fake::kEsc);
    WaitForRest();
    ASSERT_TRUE(Features().isEasyModeShown());
    EXPECT_TRUE(ShowsText(u"Profile#1"));
    EXPECT_TRUE(ShowsText(u"DDR4-3600 16-19-19-39 1.35V"));

    firmware.Click(kDropDownX, kDropDownY);
    WaitForRest();
    ClickText(u"Disabled");
    WaitForRest();
    EXPECT_EQ(chosen(), 0xFF);
    EXPECT_FALSE(ShowsText(u"DDR4-3600 16-19-19-39 1.35V"));
}

}  // namespace
}  // namespace ovani::test
