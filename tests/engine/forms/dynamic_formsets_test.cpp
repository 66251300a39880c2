// Drivers that add, update and remove form sets, and signal refreshes, while setup runs.
#include "engine/forms/dynamic_formsets.h"

#include <gmock/gmock.h>

#include "engine/forms/loader.h"
#include "engine/forms/refresh_events.h"
#include "engine/questions/driver_call.h"
#include "engine/variables/cache.h"
#include "platform/base/events.h"
#include "platform/base/format.h"
#include "platform/base/variables.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/ifr_writer.h"

namespace ovani {
namespace {

using namespace ifr;
using testing::ElementsAre;

constexpr Guid kGuid = MakeGuid("33333333-0000-0000-0000-000000000001");
constexpr Guid kRefreshGroup = MakeGuid("33333333-0000-0000-0000-000000000002");
// The board's single form comes right after the root page. The two forms of the first driver
// therefore become pages 2 and 3.
constexpr PageIndex kListPage = 1;

/// A top form, and under it a second one with these controls.
Bytes DriverForms(const Opcodes& second) {
    // The form set has a two-byte EFI variable as store 1. A question there at offset 1 reads the
    // second byte that Store wrote.
    return Formset({.guid = kGuid},
                   {VarstoreEfi(1, kGuid, "Card", 2, efi::kVariableNvBs), Form(1, {Ref(2)}), Form(2, second)});
}

// Listens to the engine itself: each callback adds a word and a page index to calls, so a test can
// compare the exact order of events.
class DynamicFormsets : public test::EngineTest, FormsetListener {
protected:
    void SetUp() override {
        const Bytes board = Formset({.guid = test::kTestSetupGuid}, {Form(1, {})});
        // The same package goes into the setup data and into the HII database, which makes the
        // board's page live at index 1.
        LoadSetupData({.rootGuid = test::kTestRootGuid, .packages = {board}, .variables = test::FixedVariables()});
        AddFormset(board);
        ASSERT_EQ(ParseAllFormsets(), Status::Success);
        // New driver forms are hung below the configured parent page, and the current page decides
        // what is shown again after a drain.
        ConfiguredParentPage = CurrentPageIndex = kListPage;
        SetFormsetListener(this);
    }

    // Brings a form set in and forgets the callbacks this caused, so that calls holds only what
    // the test does next.
    efi::HiiHandle AddAndDrain(const Bytes& package) {
        const efi::HiiHandle handle = AddFormset(package);
        EXPECT_TRUE(DrainPackageNotifies());
        calls.clear();
        return handle;
    }

    // Writes the firmware variable directly and leaves the engine's cache as it is. The tests use
    // the difference to see when the engine rereads.
    static void Store(const Bytes& value) { WriteVariable(u"Card", kGuid, efi::kVariableNvBs, value); }
    static uint8_t ValueAt(VariableIndex variable, size_t offset) {
        // A read that stores nothing would leave 0xEE, which cannot pass for a value of zero.
        uint8_t value = 0xEE;
        VariableFieldGet(variable, offset, MutableBytesOf(value));
        return value;
    }
    static uint8_t Value(const ControlRecord& control) { return ValueAt(control.variable, control.valueOffset); }
    static uint8_t PageCount() { return ValueAt(var::kDynamicPageCount, 0); }

    std::vector<std::string> calls;

private:
    void OnPageRemoved(const PageRecord& page) override { calls.push_back(Format("remove %u", page.index)); }
    void RebindPageItems() override { calls.push_back("rebind"); }
    void BuildAdvancedPage(PageRecord& page) override { calls.push_back(Format("build %u", page.index)); }
    void ShowAdvancedPage(PageIndex index) override { calls.push_back(Format("show %u", index)); }
};

TEST_F(DynamicFormsets, ANewFormsetArrivesWithItsValuesAtTheNextDrain) {
    Store({0, 9});
    const PageRecord* boardPage = Tables().Page(kListPage);
    const efi::HiiHandle handle =
        AddFormset(DriverForms({Numeric({.id = 1, .store = 1, .offset = 1}), Numeric({.id = 2}, 1, {Default(0, 4)})}));
    {
        // While a driver call is open the drain must do nothing, and the tables keep their two
        // pages. The notification is not lost: the drain after the scope handles it.
        const DriverCall callback;
        EXPECT_FALSE(DrainPackageNotifies());
    }
    EXPECT_EQ(Tables().pages.size(), 2u);

    EXPECT_TRUE(DrainPackageNotifies());
    // The items are bound again before the new pages are built, each page once.
    EXPECT_THAT(calls, ElementsAre("rebind", "build 2", "build 3"));
    EXPECT_EQ(PageOf(handle, 1).parent, kListPage);
    EXPECT_EQ(Value(QuestionOf(handle, 1)), 9);
    EXPECT_EQ(Value(QuestionOf(handle, 2)), 4);
    // The driver brought two pages, but only its top page counts.
    EXPECT_EQ(PageCount(), 1);
    // Adding pages must not move existing ones, since other code may hold pointers to them.
    EXPECT_EQ(Tables().Page(kListPage), boardPage);
    EXPECT_FALSE(DrainPackageNotifies());
}

TEST_F(DynamicFormsets, WhatCameAndWentLeavesNothingAndWhatChangedIsParsedOnce) {
    // The form set is gone again before the drain, and a list with only strings holds no forms, so
    // there is nothing to do.
    firmware.hii.Remove(AddFormset(DriverForms({})));
    firmware.hii.AddStrings({{1, u"English"}});
    EXPECT_FALSE(DrainPackageNotifies());
    EXPECT_EQ(Tables().pages.size(), 2u);

    const efi::HiiHandle handle = AddFormset(DriverForms({}));
    // Three updates before one drain cause a single parse, which sees only the last package with
    // prompt 7.
    for (const StringId prompt : {5, 6, 7}) firmware.hii.Update(handle, {DriverForms({Text(prompt)})});
    EXPECT_TRUE(DrainPackageNotifies());
    EXPECT_THAT(calls, ElementsAre("rebind", "build 2", "build 3"));
    EXPECT_EQ(PageOf(handle, 2).controls.at(0).prompt, 7);
    EXPECT_EQ(PageCount(), 1);
}

TEST_F(DynamicFormsets, AnUpdateOfTheSameShapeKeepsRecordsAndEdits) {
    const efi::HiiHandle handle = AddAndDrain(
        DriverForms({Checkbox({.id = 1, .store = 1}), Checkbox({.id = 2}), Checkbox({.id = 3, .prompt = 5})}));
    // Sets all three checkboxes to 1 in the cache, as edits that have not been saved.
    for (const ControlRecord& control : PageOf(handle, 2).controls)
        VariableFieldSet(control.variable, control.valueOffset, Bytes{1});
    const ControlRecord& third = QuestionOf(handle, 3);
    const size_t variableCount = Tables().variables.size();
    CurrentPageIndex = 3;

    // Only the prompt of question 3 differs, 5 becoming 6. The form keeps its shape, so pages 2
    // and 3 are used again, but question 3 counts as a new question and must start from 0.
    firmware.hii.Update(
        handle,
        {DriverForms({Checkbox({.id = 1, .store = 1}), Checkbox({.id = 2}), Checkbox({.id = 3, .prompt = 6})})});
    DrainPackageNotifies();
    EXPECT_THAT(calls, ElementsAre("remove 2", "remove 3", "rebind", "build 2", "build 3", "show 3"));
    // The record is filled again in place, so a reference taken before the update still holds.
    EXPECT_EQ(&QuestionOf(handle, 3), &third);
    EXPECT_EQ(Value(QuestionOf(handle, 1)), 1);
    EXPECT_EQ(Value(QuestionOf(handle, 2)), 1);
    EXPECT_EQ(Value(third), 0) << "another question inherited the value of the one it replaced";
    EXPECT_EQ(Tables().variables.size(), variableCount);
    EXPECT_EQ(PageCount(), 1);
}

TEST_F(DynamicFormsets, AFormThatChangesShapeMovesAndItsOldRecordsStayReadable) {
    const efi::HiiHandle handle = AddAndDrain(DriverForms({Text(5)}));
    const ControlRecord& old = PageOf(handle, 2).controls[0];
    CurrentPageIndex = 3;

    // Form 2 grows from one text to two, so it moves from page 3 to a new page 4. Form 1 keeps
    // page 2, and its REF must follow to 4.
    firmware.hii.Update(handle, {DriverForms({Text(), Text()})});
    DrainPackageNotifies();
    EXPECT_EQ(calls.back(), "show 4");
    EXPECT_EQ(PageOf(handle, 1).controls[0].destination, 4);
    EXPECT_EQ(PageOf(handle, 2).parent, 2);
    EXPECT_FALSE(Tables().pages[3].IsLive());
    // The old record loses its handle, but its opcode must stay readable for whoever still refers
    // to it, so the old package bytes have to live on.
    EXPECT_EQ(old.handle, nullptr);
    EXPECT_EQ(old.opcode.As<efi::IfrText>().prompt, 5);

    const size_t rootControls = Tables().pages[kRootPage].controls.size();
    for (size_t round = 0; round < 20; ++round) {
        // Alternates between one and two texts. Form 2 then switches between its two existing
        // pages, and the total stays at five: root, list, form 1 and two for form 2.
        firmware.hii.Update(handle, {DriverForms(Opcodes(1 + round % 2, Text()))});
        DrainPackageNotifies();
    }
    EXPECT_EQ(Tables().pages.size(), 5u) << "the tables grow with every update";
    EXPECT_EQ(Tables().pages[kRootPage].controls.size(), rootControls);
}

TEST_F(DynamicFormsets, RemovalFallsBackToTheListAndCountsOnlyTopPages) {
    const efi::HiiHandle handle = AddAndDrain(DriverForms({Checkbox({.id = 1, .store = 1})}));
    const efi::HiiHandle twin = AddAndDrain(DriverForms({Checkbox({.id = 1, .store = 1})}));
    // Its class GUID is not one that setup shows, so it adds no page: the count stays at 2 and its
    // removal later causes no callback.
    const efi::HiiHandle refused = AddAndDrain(Formset({.classGuid = kGuid}, {Form(1, {})}));
    EXPECT_EQ(PageCount(), 2);
    EXPECT_EQ(PageOf(twin, 1).controls[0].destination, PageOf(twin, 2).index)
        << "the twin's REF leads to the first card";
    // Page 5, which is about to vanish, so the engine has to fall back to the list.
    CurrentPageIndex = PageOf(twin, 2).index;

    firmware.hii.Remove(refused);
    firmware.hii.Remove(twin);
    DrainPackageNotifies();
    EXPECT_THAT(calls, ElementsAre("remove 4", "remove 5", "show 1"));
    EXPECT_EQ(CurrentPageIndex, kListPage);
    EXPECT_EQ(PageCount(), 1);
    EXPECT_FALSE(GetFormsetTitle(twin));
    // Both cards use the same EFI variable, whose record must belong to the remaining form set
    // once the twin has gone.
    EXPECT_EQ(Tables().variables[QuestionOf(handle, 1).variable].handle, handle);
}

TEST_F(DynamicFormsets, ARefreshGroupRereadsItsQuestionsExceptDuringARebuild) {
    const Bytes refreshId = Op(IfrOp::RefreshId, kRefreshGroup);
    Store({1, 2});
    const efi::HiiHandle handle = AddAndDrain(DriverForms(
        {Numeric({.id = 1, .store = 1}, 1, {refreshId}), Numeric({.id = 2, .store = 1, .offset = 1}, 1, {refreshId})}));
    const VariableIndex variable = QuestionOf(handle, 1).variable;
    // Reads the cache by variable index, which was copied because the question's record does not
    // outlast the removal below.
    const auto cached = [variable] { return VariableCacheCopy(variable); };

    Store({3, 4});
    SignalEventGroup(kRefreshGroup);
    EXPECT_THAT(cached(), ElementsAre(3, 4));
    {
        // A signal during the hold is remembered, not dropped: the cache still reads 3, 4 inside
        // the scope and 5, 6 as soon as it ends.
        const RefreshHold rebuild;
        Store({5, 6});
        SignalEventGroup(kRefreshGroup);
        EXPECT_THAT(cached(), ElementsAre(3, 4));
    }
    EXPECT_THAT(cached(), ElementsAre(5, 6));

    firmware.hii.Remove(handle);
    DrainPackageNotifies();
    Store({7, 8});
    SignalEventGroup(kRefreshGroup);
    // With the form set removed its refresh event is gone too, so the new values 7, 8 never reach
    // the cache.
    EXPECT_THAT(cached(), ElementsAre(5, 6));
}

}  // namespace
}  // namespace ovani
