// The board's forms and the sample driver's, as the engine sees them.
#include "board/forms/board_forms.h"

#include <gmock/gmock.h>

#include <chrono>

#include "engine/expressions/conditions.h"
#include "engine/expressions/control_context.h"
#include "engine/expressions/evaluator.h"
#include "engine/forms/loader.h"
#include "engine/forms/ref_targets.h"
#include "engine/forms/tables.h"
#include "engine/hii/strings.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/marked_controls.h"
#include "engine/variables/save.h"
#include "include/main_formset.h"
#include "include/protocols/sensor.h"
#include "include/variables/dynamic_page_count.h"
#include "include/variables/fan.h"
#include "include/variables/led.h"
#include "include/variables/password_record.h"
#include "platform/base/strings.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/ifr_writer.h"
#include "tests/sample_driver/sample_driver.h"
#include "tests/support/paths.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

class BoardForms : public SystemTest {
protected:
    template <typename T>
    Status Change(std::u16string_view prompt, const T& value) {
        return ChangeControlValue(Control(prompt), BytesOf(value));
    }

    ConditionResult StateOf(std::u16string_view prompt) { return EvaluateControlConditions(Control(prompt)); }
    std::u16string Text(StringId id) { return firmware.hii.String(board::BoardForms().Forms(), id); }
};

TEST_F(BoardForms, HaveTheirTabsAndKeepOtherDriversOffTheFixedVariables) {
    SampleDriver sample;
    ASSERT_EQ(sample.Install(), Status::Success);
    StartDriver();
    const PageRecord& main = Tables().pages.at(3);
    EXPECT_EQ(main.formId, form::kMain);
    EXPECT_EQ(Tables().FormsetOf(main), (FormsetInfoRecord{kMainFormsetGuid, 1, 0}));

    LoadForms();
    std::vector<uint16_t> tabs;
    for (const PageRecord& page : Tables().pages) {
        if (page.IsLive() && page.parent == kRootPage && !page.flags.noTab && page.formId != form::kRoot)
            tabs.push_back(page.formId);
    }
    EXPECT_THAT(tabs, testing::ElementsAreArray(form::kTabs));
    EXPECT_GE(Control(u"Adapter Mode").variable, 55U);
}

TEST_F(BoardForms, FillTheFixedPlacesOfTheVariableListAndGiveEachVariableItsExactAttributes) {
    // The engine sends indexes 1-15, 22-25 and 47-54 straight to NVRAM.
    constexpr size_t kFixedPlaces = 55;
    StartDriver();
    const std::deque<VariableRecord>& records = Tables().variables;
    ASSERT_GE(records.size(), kFixedPlaces);
    for (size_t i = 0; i < kFixedPlaces; ++i) {
        if (!records[i].name.empty()) continue;
        EXPECT_EQ(records[i].size, 0U) << i;
        EXPECT_EQ(records[i].flags, (VariableFlags{.neverWritten = true, .cacheOnly = true})) << i;
    }

    const auto declared = board::ReadFormVariables(ReadHostFile(AssetPath("variables.bin")));
    ASSERT_TRUE(declared);
    for (const board::FormVariable& variable : *declared) {
        SCOPED_TRACE(ToUtf8(variable.name));
        const std::optional<VariableIndex> index = Tables().FindVariable(variable.name, variable.guid);
        ASSERT_TRUE(index);
        EXPECT_NE(variable.attributes, 0U) << "the engine would make that 7";
        EXPECT_EQ(records[*index].attributes, variable.attributes);
        EXPECT_EQ(records[*index].size, variable.defaults.size());
    }
    for (const auto& [name, guid] : {std::pair(LumFan::kName, LumFan::kGuid),
                                     {LumFanConfig::kName, LumFanConfig::kGuid},
                                     {SetupLedData::kName, SetupLedData::kGuid}}) {
        EXPECT_TRUE(Tables().FindVariable(name, guid)) << ToUtf8(name);
    }

    const VariableRecord& setup = records.at(var::kSetup);
    EXPECT_EQ(std::tuple(setup.name, setup.size), std::tuple(u"Setup", 454));
    const VariableRecord& passwords = records.at(var::kPasswords);
    EXPECT_EQ(std::tuple(passwords.name, passwords.guid, passwords.attributes),
              std::tuple(PasswordRecord::kName, PasswordRecord::kGuid, efi::kVariableNvBs));
    EXPECT_EQ(records.at(var::kDynamicPageCount).name, DynamicPageCount::kName);
}

TEST_F(BoardForms, ParseAtRunTimeAsTheyDidAtBuildTime) {
    LoadForms();
    const std::vector<std::string> builtIn = DescribePages(Tables());

    // An opcode without effect changes the length, by which the engine recognises the package.
    Bytes forms = *ExportFormset(board::BoardForms().Forms());
    const Bytes defaultStore{0x5C, 6, 0, 0, 2, 0};
    forms.insert(forms.end() - sizeof(efi::IfrHeader), defaultStore.begin(), defaultStore.end());
    const ByteSpan opcodes = ByteSpan(forms).subspan(sizeof(efi::HiiPackageHeader));
    firmware.hii.Update(board::BoardForms().Forms(), {fake::Package(efi::HiiPackageType::Forms, opcodes)});
    ASSERT_EQ(ParseAllFormsets(), Status::Success);
    EXPECT_EQ(DescribePages(Tables()), builtIn);
}

TEST_F(BoardForms, StartWithTheDefaultsThatSetupWouldLoad) {
    Preset<SetupVariable>([](SetupVariable& setup) { setup.startInEasyMode = 1; });
    LoadForms();
    const std::vector<fake::Variable> firstBoot = firmware.variables.All();
    ASSERT_EQ(Change(u"Virtualization", uint8_t{0}), Status::Success);
    ASSERT_EQ(Change(u"CAS Latency (tCL)", u"16\0\0"), Status::Success);
    ASSERT_EQ(Change(u"GLIMRA Lighting", uint8_t{0}), Status::Success);
    ASSERT_EQ(SaveAllVariables(), Status::Success);
    EXPECT_EQ(StoredValue(u"Virtualization"), 0U);

    ApplyDefaults(StandardDefaults());
    ASSERT_EQ(SaveAllVariables(), Status::Success);
    for (const fake::Variable& variable : firstBoot) {
        if (variable.name == u"ResetPending") continue;
        EXPECT_EQ(firmware.variables.Data(variable.name, variable.vendor), variable.data) << ToUtf8(variable.name);
    }
}

TEST_F(BoardForms, GiveEverySettingAHelpTextAndADefault) {
    LoadForms();
    for (const PageRecord& page : Tables().pages) {
        for (const ControlRecord& control : page.controls) {
            if (!page.IsLive() || control.variable == kNoVariable || control.prompt == 0) continue;
            SCOPED_TRACE(ToUtf8(Text(control.prompt)));
            EXPECT_NE(Text(control.help), u"");
            const bool isSetting = !control.flags.readOnly && GetSpecialControlId(control) != kSpecialListId &&
                                   control.type != ControlType::Password && control.type != ControlType::Date &&
                                   control.type != ControlType::Time;
            EXPECT_EQ(control.DefaultWidth() != 0, isSetting);
        }
    }
}

TEST_F(BoardForms, MarkTheirSpecialControls) {
    using enum SpecialKind;
    const std::tuple<const char16_t*, SpecialKind, uint16_t, uint32_t> kCases[] = {
        {u"System Language", Language, kSpecialListId, 19},
        {u"Drive Passwords", DriveSecurity, kSpecialListId, var::kDriveSecurity},
        {u"Driver Settings", RuntimeFormsets, kSpecialListId, var::kDynamicPageCount},
        {u"Controllers", DriverHealth, kSpecialListId, 26},
        {u"Controller", ControllerHealth, kSpecialListId, 27},
        {u"Boot Option #%d", BootNow, kSpecialListId, var::kBootOptionCount},
        {u"BBS Priorities", LegacyGroup, kSpecialListId, 14},
        {u"Driver Option #%d", DriverOrder, kSpecialListId, var::kDriverOptionCount},
        {u"Boot Now", BootNow, kSpecialListId, var::kBootEntryCount},
        {u"Firmware Update", ExitAction, 0x27, 17},
        {u"Variable Store Usage", FormCallback, 1, var::kSetupTable},
        {u"Save Changes & Reset", ExitAction, 9, 17},
    };
    LoadForms();
    for (const auto& [prompt, kind, id, variable] : kCases) {
        const SpecialControlTest test = FindSpecialControlTest(Control(prompt));
        ASSERT_TRUE(test.entry) << ToUtf8(prompt);
        EXPECT_EQ(std::tuple(test.entry->kind, test.id, test.variable), std::tuple(kind, id, variable))
            << ToUtf8(prompt);
    }
    EXPECT_EQ(Tables().pages.at(Control(u"Driver Settings").page).formId, form::kAdvanced);
    EXPECT_EQ(StateOf(u"Save Changes & Reset"), ConditionResult::Shown);
}

TEST_F(BoardForms, HideGrayAndRefuseAsTheirValuesSay) {
    LoadForms();
    EXPECT_EQ(StateOf(u"CPU Core Voltage Offset (mV)"), ConditionResult::Suppressed);
    Change(u"CPU Core Voltage", uint8_t{2});
    EXPECT_EQ(StateOf(u"CPU Core Voltage Offset (mV)"), ConditionResult::Shown);

    Change(u"Wake on Alarm", uint8_t{1});
    EXPECT_EQ(StateOf(u"Alarm Hour"), ConditionResult::Shown);
    Change(u"Deep Standby (ErP)", uint8_t{1});
    EXPECT_EQ(StateOf(u"Wake on Alarm"), ConditionResult::GrayedOut);
    EXPECT_EQ(StateOf(u"Alarm Hour"), ConditionResult::Suppressed);

    Change(u"Sustained Power Limit (W)", uint16_t{89});
    firmware.Start([] { EXPECT_EQ(SaveAllVariables(), Status::Aborted); });
    EXPECT_TRUE(firmware.console.Shows(u"The sustained power limit is above")) << firmware.console.Text();
    firmware.Press(fake::kEnter);
    EXPECT_EQ(StoredValue(u"Sustained Power Limit (W)"), 65U);
}

TEST_F(BoardForms, StayFarInsideTheWorkThatAnExpressionMayDo) {
    SampleDriver sample;
    ASSERT_EQ(sample.Install(), Status::Success);
    LoadForms();
    for (const PageRecord& page : Tables().pages) {
        if (!page.IsLive()) continue;
        for (const ControlRecord& control : page.controls) EvaluateControlConditions(control);
    }
    EXPECT_GT(LargestExpressionWork(), 0U);
    EXPECT_LT(LargestExpressionWork(), kExpressionWorkBudget / 100);
}

TEST_F(BoardForms, AreLookedForByTheirDriversPathsSoon) {
    SampleDriver sample;
    ASSERT_EQ(sample.Install(), Status::Success);
    LoadForms();
    const auto& pages = Tables().pages;
    const auto withControls = [](const PageRecord& page) { return page.IsLive() && !page.controls.empty(); };
    const auto board = std::find_if(pages.begin(), pages.end(), withControls);
    const auto other = std::find_if(board, pages.end(), [&](const PageRecord& page) {
        return withControls(page) && page.handle != board->handle && page.controls.front().questionId != 0;
    });
    ASSERT_NE(other, pages.end());
    const ControlRecord& control = board->controls.front();
    const ControlRecord& wanted = other->controls.front();
    ExpressionValue expected;
    ASSERT_EQ(ControlContext(wanted).QuestionValueGet(wanted.questionId, {}, expected), Status::Success);

    // A question of the other driver, named through its driver's path, and then a path that names no driver at every
    // step: each looks through all the pages.
    const auto otherPath = DriverDevicePathText(other->handle);
    ASSERT_TRUE(otherPath);
    const Bytes ofOther = ifr::Op(efi::IfrOp::QuestionRef3, AddStringToAllLanguages(control.handle, *otherPath));
    ControlContext context(control);
    ExpressionValue value;
    const Bytes ofWanted = ifr::Join({ifr::Op(efi::IfrOp::Uint16, wanted.questionId), ofOther});
    ASSERT_EQ(EvaluateExpression(IfrOpcode(ofWanted), context, value), Status::Success);
    EXPECT_EQ(value, expected);

    const Bytes ofNone = ifr::Op(efi::IfrOp::QuestionRef3, AddStringToAllLanguages(control.handle, u"VenHw(none)"));
    ifr::Opcodes program{ifr::Op(efi::IfrOp::One), ofNone};
    for (int i = 0; i < 500; ++i)
        program.push_back(ifr::Join({ifr::Op(efi::IfrOp::One), ofNone, ifr::Op(efi::IfrOp::Add)}));
    const Bytes expression = ifr::Join(program);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(EvaluateExpression(IfrOpcode(expression), context, value), Status::Success);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
}

TEST_F(BoardForms, AnswerTheirCallbacks) {
    static int32_t temperature = 415;
    static int32_t millivolts = 5'040;
    SensorProtocol sensors{[](SensorId) { return temperature; }, [](SensorId) { return millivolts; },
                           [](SensorId) { return 0; }};
    InstallProtocol(sensors);
    LoadForms();
    const auto reading = [&](std::u16string_view prompt) {
        return Text(Control(prompt).opcode.Next().As<efi::IfrOneOfOption>().text);
    };
    EXPECT_EQ(reading(u"5V Voltage"), u"5.040 V");
    EXPECT_EQ(reading(u"CPU Fan Speed"), u"N/A");
    temperature = 600;
    FormCallbackForControl(Control(u"CPU Temperature"), CallbackAction::Changing);
    EXPECT_EQ(reading(u"CPU Temperature"), u"60°C");
    millivolts = -45;
    FormCallbackForControl(Control(u"5V Voltage"), CallbackAction::Changing);
    EXPECT_EQ(reading(u"5V Voltage"), u"-0.045 V");

    Change(u"GLIMRA Lighting", uint8_t{0});
    EXPECT_EQ(Change(u"CAS Latency (tCL)", u" 16 "), Status::Success);
    EXPECT_EQ(Change(u"CAS Latency (tCL)", u"fast"), Status::InvalidParameter);
    EXPECT_EQ(Change(u"RAS Active Time (tRAS)", u"aUTO"), Status::Success);
    ASSERT_EQ(SaveAllVariables(), Status::Success);
    EXPECT_EQ(firmware.variables.Data(SetupLedData::kName, SetupLedData::kGuid), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(TextFromBytes(StoredBytes(u"CAS Latency (tCL)")), u"16");
    EXPECT_EQ(TextFromBytes(StoredBytes(u"RAS Active Time (tRAS)")), u"Auto");
}

TEST_F(BoardForms, ShareASaveWithEachKindOfStoreOfAnotherDriver) {
    SampleDriver sample;
    ASSERT_EQ(sample.Install(), Status::Success);
    sample.On(SampleQuestion::Mode, efi::BrowserAction::Changed, [&](const board::CallbackRequest&) {
        return sample.EditInBrowser<SampleAdapter>([](SampleAdapter& adapter) { adapter.level = 77; });
    });
    LoadForms();
    Change(u"Adapter Mode", uint8_t{2});
    Change(u"Mapped Channel", uint16_t{11});
    Change(u"Link Speed", uint32_t{2500});
    Change(u"Indicator Color", uint8_t{5});
    Change(u"Fast Boot", uint8_t{1});
    ASSERT_EQ(SaveAllVariables(), Status::Success);

    const auto adapter = firmware.variables.Get<SampleAdapter>();
    EXPECT_EQ(std::tuple(adapter.mode, adapter.level, adapter.channel), std::tuple(2, 77, 11));
    EXPECT_EQ(firmware.variables.Get<SampleLink>().speed, 2500U);
    EXPECT_EQ(sample.namedValues[u"Color"], u"05");
    EXPECT_TRUE(EqualsIgnoringCase(sample.namedValues[u"Owner"], u"006e006f0062006f00640079"));
    EXPECT_EQ(firmware.variables.Get<SetupVariable>().fastBoot, 1);
}

}  // namespace
}  // namespace ovani::test
