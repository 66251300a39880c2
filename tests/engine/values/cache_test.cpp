/*
 * Puts bytes into a faked firmware, opens forms over them and compares the working copy, the value
 * a question shows and what is stored. Field writes stay in the working copy until a save, while a
 * language edit goes to storage at once. Bytes that a question should show from the start go in
 * before Open; a refresh or a discard brings stored values back into view later. Some tests follow
 * values kept outside plain variables, such as a driver's named values, the clock and the alarm.
 */
#include "engine/variables/cache.h"

#include "engine/core/hooks.h"
#include "engine/forms/loader.h"
#include "engine/hii/languages.h"
#include "engine/questions/control_values.h"
#include "engine/variables/hii_variable.h"
#include "engine/variables/save.h"
#include "tests/engine/values/values_fixture.h"

namespace ovani::test {
namespace {

using namespace ifr;
using Cache = ValuesTest;

TEST_F(Cache, FieldsBeyondTheEndReadAsZerosAndGrowTheValue) {
    firmware.variables.Put(u"Setup", kTestSetupGuid, Bytes{1, 2});
    Open({});
    // The 0xEE filler proves that the zeros are written. From offset 1 a two-byte value has one
    // byte left, so the other two read as zero.
    Bytes field(3, 0xEE);
    EXPECT_EQ(VariableFieldGet(var::kSetup, 1, field), Status::Success);
    EXPECT_EQ(field, (Bytes{2, 0, 0}));
    // A write at offset 3 also fills the gap at offset 2 with zero. Storage keeps its two bytes
    // because nothing is saved.
    EXPECT_EQ(VariableFieldSet(var::kSetup, 3, Bytes{4}), Status::Success);
    EXPECT_EQ(VariableCacheCopy(var::kSetup), (Bytes{1, 2, 0, 4}));
    EXPECT_EQ(VariableRead(var::kSetup), (Bytes{1, 2}));
    EXPECT_EQ(VariableFieldGet(kNoVariable, 0, field), Status::InvalidParameter);
    EXPECT_EQ(VariableFieldSet(kNoVariable, 0, field), Status::InvalidParameter);
}

int fieldsSet = 0;
void CountField() { ++fieldsSet; }

TEST_F(Cache, OnlySettingsCountAsChanges) {
    static constexpr HookEntry kTable[] = {Register<CountField>(hook::kVariableFieldSet)};
    SetHookTable(kTable);
    Open({});
    // Neither write counts: the first goes to a variable that is no setting, the second uses the
    // quiet call.
    VariableFieldSet(var::kDeleteBootOption, 0, Bytes{1});
    VariableFieldSetQuiet(var::kSetup, 0, Bytes{1});
    EXPECT_EQ(std::pair(fieldsSet, Changes().valuesChanged), std::pair(0, false));
    VariableFieldSet(var::kSetup, 0, Bytes{1});
    EXPECT_EQ(std::pair(fieldsSet, Changes().valuesChanged), std::pair(1, true));
}

TEST_F(Cache, TheLanguageIsStoredAtOnceAndADiscardGoesBackToTheSavedOne) {
    const auto stored = [&] { return firmware.variables.Data(u"PlatformLang", efi::kGlobalVariableGuid); };
    firmware.variables.Put(u"PlatformLangCodes", efi::kGlobalVariableGuid, BytesOf("en-US;chs;fr-FR"));
    BuildLanguageList();
    Open({Numeric({.id = 1, .store = kLanguage}, 2)});
    // Three codes give the indices 0 to 2, so 3 is refused and 1 means chs.
    EXPECT_EQ(Edit(1, 3), Status::InvalidParameter);
    EXPECT_EQ(Edit(1, 1), Status::Success);
    EXPECT_EQ(stored(), ToBytes(BytesOf("chs")));
    EXPECT_EQ(Value(1), 1u);
    DiscardChanges();
    EXPECT_EQ(stored(), ToBytes(BytesOf("en-US")));

    Edit(1, 2);
    // The save makes index 2, fr-FR, the value that a discard returns to; until then it was en-US.
    ASSERT_EQ(SaveAllVariables(), Status::Success);
    Edit(1, 1);
    DiscardChanges();
    EXPECT_EQ(stored(), ToBytes(BytesOf("fr-FR")));
    EXPECT_EQ(Value(1), 2u);
}

TEST_F(Cache, ALanguageThatCannotBeStoredIsNotShownAsChosen) {
    firmware.variables.Put(u"PlatformLangCodes", efi::kGlobalVariableGuid, BytesOf("en-US;chs"));
    BuildLanguageList();
    Open({Numeric({.id = 1, .store = kLanguage}, 2)});
    // Writes start to fail after Open, so it is the edit that meets the error, and index 0 stays.
    firmware.variables.FailWrites(u"PlatformLang");
    EXPECT_EQ(Edit(1, 1), Status::DeviceError);
    EXPECT_EQ(Value(1), 0u);
}

TEST_F(Cache, ThePageCountIsKeptOverAReloadAndLoadsWithoutDefaults) {
    Open({});
    VariableFieldSet(var::kDynamicPageCount, 0, Bytes{5});
    ASSERT_EQ(VariableCacheReload(), Status::Success);
    EXPECT_EQ(VariableCacheCopy(var::kDynamicPageCount).at(0), 5);
    // With both copies and the defaults gone, the 5 has no source left and the load falls back to
    // 1.
    VariableCacheFree();
    VariableCacheFreeStored();
    StandardDefaults().Clear();
    ASSERT_EQ(VariableCacheReload(), Status::Success);
    EXPECT_EQ(VariableCacheCopy(var::kDynamicPageCount).at(0), 1);
}

TEST_F(Cache, NamedValuesGoThroughTheirDriver) {
    driver.named = {{u"Count", u"7"}, {u"Label", u"00410042"}};
    Open({Numeric({.id = 1, .store = kNamed, .offset = 2}, 4), String({.id = 2, .store = kNamed, .offset = 3}, 0, 8)},
         {{2, u"Count"}, {3, u"Label"}});
    EXPECT_EQ(Value(1), 7u);
    // Each character takes four digits, first character first: 0041 lands in the two lowest bytes,
    // which gives 0x00420041.
    EXPECT_EQ(Value(2), 0x00420041u);
    Edit(1, 0xAB);
    Edit(2, 'Z');
    // A four-byte number is saved as eight digits, a string as four per character without its
    // terminator.
    ASSERT_EQ(SaveAllVariables(), Status::Success);
    EXPECT_EQ(driver.named, (decltype(driver.named){{u"Count", u"000000AB"}, {u"Label", u"005A"}}));
}

TEST_F(Cache, TheNetworkDriversStoreIsNeverWritten) {
    Open({});
    const VariableRecord undi{
        .guid = MakeGuid("A31ABB16-C627-475B-988E-7EE0776740F3"), .name = u"UndiNVData", .handle = formset};
    // The write reports success and yet routes nothing, so the caller sees no error.
    EXPECT_EQ(HiiVariableWrite(undi, Bytes{1}), Status::Success);
    EXPECT_TRUE(firmware.routing.routed.empty());
}

TEST_F(Cache, ARefreshTakesWhatChangedInStorageAndOtherwiseAsksTheDriver) {
    Open({Numeric({.id = 1, .store = kData, .offset = 1, .flags = efi::kIfrQuestionCallback}),
          Numeric({.id = 2, .store = kSetup})});
    StoreData({0, 6});
    RefreshControlValue(Question(1));
    EXPECT_EQ(Value(1), 6u);
    EXPECT_TRUE(driver.actions.empty());
    // Storage and working copy now agree, so this time the driver is asked.
    RefreshControlValue(Question(1));
    EXPECT_EQ(driver.actions, std::vector{efi::BrowserAction::Retrieve});

    VariableFieldSetQuiet(var::kSetup, 0, Bytes{9});
    // The erased variable refreshes to zero in place of the 9, and that does not count as a
    // change.
    firmware.variables.Erase(u"Setup", kTestSetupGuid);
    RefreshControlValue(Question(2));
    EXPECT_EQ(Value(2), 0u);
    EXPECT_FALSE(Changes().valuesChanged);
}

TEST_F(Cache, DatesAndTimesGoToTheirStorageAndStayInRange) {
    const auto question = [](IfrOp op, uint16_t id, uint16_t offset, uint8_t storage) {
        return Scope(QuestionOp(op, {.id = id, .store = kData, .offset = offset}, storage), {});
    };
    StoreData({0, 0, 5, 40, 25, 30, 61});
    Open({question(IfrOp::Date, 1, 0, efi::kIfrStorageNormal), question(IfrOp::Time, 2, 4, efi::kIfrStorageNormal),
          question(IfrOp::Date, 3, 0, efi::kIfrStorageClock), question(IfrOp::Time, 4, 0, efi::kIfrStorageWakeup),
          question(IfrOp::Time, 5, 0, efi::kIfrStorageMask)});
    // A part out of range keeps the stored part if that one is in range, otherwise it takes the
    // lowest value: month 13 leaves the stored 5, while day 32 meets a stored 40 and becomes 1.
    const efi::Time wild{.year = 0x07EA, .month = 13, .day = 32, .hour = 24, .minute = 60, .second = 60};
    WriteDateTimeControl(Question(1), wild);
    WriteDateTimeControl(Question(2), wild);
    EXPECT_EQ(Field(1), (Bytes{0xEA, 0x07, 5, 1}));
    EXPECT_EQ(Field(2), (Bytes{0, 30, 0}));

    const efi::Time chosen{.year = 2031, .month = 2, .day = 3, .hour = 4};
    efi::Time read{};
    WriteDateTimeControl(Question(3), chosen);
    WriteDateTimeControl(Question(4), chosen);
    EXPECT_EQ(firmware.clock.Now().year, 2031);
    EXPECT_TRUE(firmware.clock.alarmEnabled);
    EXPECT_EQ(ReadDateTimeControl(Question(4), read), Status::Success);
    EXPECT_EQ(read.hour, 4);
    EXPECT_EQ(WriteDateTimeControl(Question(5), chosen), Status::Unsupported);
}

}  // namespace
}  // namespace ovani::test
