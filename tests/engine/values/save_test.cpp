/*
 * Saves, discards and resets setup values against fake firmware and compares the edited values
 * with what reached storage. A test opens a form set, edits questions by id, calls an operation
 * and then looks at the values, the variables, the notices and the write log. Events are noted in
 * that same log, which is how their order relative to the writes becomes visible. The tests named
 * Defaults share the fixture and cover where default values come from and how a user's own are
 * kept and restored.
 */
#include "engine/variables/save.h"

#include <algorithm>

#include "engine/forms/dynamic_formsets.h"
#include "engine/text/screen.h"
#include "engine/variables/defaults.h"
#include "include/setup_events.h"
#include "include/variables/password_record.h"
#include "platform/base/events.h"
#include "tests/engine/values/nvar_image.h"
#include "tests/engine/values/values_fixture.h"

namespace ovani::test {
namespace {

using namespace ifr;
using Names = std::vector<std::u16string>;

constexpr Guid kDefaultImagesGuid = MakeGuid("4599D26F-1A11-49B8-B91F-858745CFF824");

// The defaults depend on the id, so a value tells its source: question 2 has 12 as its standard
// and 22 as its manufacturing default.
Bytes Setting(uint16_t id, uint16_t store, uint16_t offset = 0, uint8_t flags = 0) {
    return Numeric({.id = id, .store = store, .offset = offset, .flags = flags}, 1,
                   {Default(kStandardDefaultId, 10u + id), Default(kManufacturingDefaultId, 20u + id)});
}

class Saving : public ValuesTest {
protected:
    Bytes StoredSetup() { return firmware.variables.Data(u"Setup", kTestSetupGuid); }
    // Notes the event among the names of the variables that are written.
    Event Log(const Guid& event, const char16_t* name) {
        // The callback captures the fixture, so the tests keep the returned Event in a local that
        // ends before the fixture does.
        return Event::OnProtocol(event, [this, name] { firmware.variables.writeLog.push_back(name); });
    }
};

TEST_F(Saving, WritesEveryVariableBetweenItsTwoEvents) {
    Open({Setting(1, kSetup, 0, efi::kIfrQuestionResetRequired), Setting(2, kData), Setting(3, 0)});
    const Event before = Log(kBeforeSaveEvent, u"before");
    const Event after = Log(kAfterSaveEvent, u"after");
    Edit(1, 5);
    Edit(3, 6);
    // Edits stay in memory; nothing is written before the save.
    EXPECT_EQ(firmware.variables.writeLog, Names{});
    EXPECT_EQ(SaveAllVariables(), Status::Success);
    // Data is in the list although no question in it was edited. Question 3 belongs to store 0 and
    // adds no write.
    EXPECT_EQ(firmware.variables.writeLog,
              (Names{u"before", u"Setup", u"PlatformLang", u"ResetMarker", u"Data", u"after"}));
    EXPECT_EQ(StoredSetup()[0], 5);
    // The marker is set because the edited question 1 is flagged as needing a reset.
    EXPECT_EQ(firmware.variables.Data(u"ResetMarker", kTestSetupGuid), (Bytes{1, 0}));
    EXPECT_EQ(Value(3), 6u);

    Bytes saved(1);
    // The stored copy must follow the save, or later comparisons would still be made with the old
    // value.
    StoredCopy().Read(var::kSetup, 0, saved);
    EXPECT_EQ(saved, Bytes{5});
}

TEST_F(Saving, AFailureAtAnyPositionIsReportedAndLosesNothing) {
    firmware.variables.Put(PasswordRecord{});
    Open({Setting(1, kSetup), Setting(2, kPasswords, 80), Setting(3, kData)});
    const Names names{u"Setup", PasswordRecord::kName, u"Data"};
    uint8_t value = 0;
    for (uint16_t failing = 1; failing <= names.size(); ++failing) {
        // A new value each round, so that data stored by an earlier round cannot pass for a write
        // of this one.
        ++value;
        for (const uint16_t id : {1, 2, 3}) Edit(id, value);
        firmware.variables.FailWrites(names[failing - 1], Status::WriteProtected);
        EXPECT_EQ(SaveAllVariables(), Status::WriteProtected);
        for (const uint16_t id : {1, 2, 3}) {
            EXPECT_EQ(Value(id), value);
            // The stored byte has the new value exactly for the two variables that did not fail.
            // One failure must therefore not stop the writes that come after it.
            EXPECT_EQ(VariableRead(Question(id).variable)[Question(id).valueOffset] == value, id != failing);
        }
        EXPECT_FALSE(SaveChanges(nullptr));
        // SaveAllVariables reports by status alone, and SaveChanges adds one notice when it fails,
        // so the count grows by one per round.
        EXPECT_EQ(notices.size(), failing);

        // Success as the status lifts the failure, and the save that follows brings storage level
        // with the edits before the next round.
        firmware.variables.FailWrites(names[failing - 1], Status::Success);
        EXPECT_TRUE(SaveChanges(nullptr));
    }
}

TEST_F(Saving, AStoreThatCannotBeWrittenIsNoFailureWhileNothingIsLost) {
    driver.onExtract = driver.onRoute = [] { return Status::NotFound; };
    Open({Setting(1, kData, 0, efi::kIfrQuestionCallback), Setting(2, kData, 1)});
    // Setup holds no edit here, so its write protection must not turn the save into a failure.
    firmware.variables.FailWrites(u"Setup", Status::WriteProtected);
    Edit(1, 5);
    // Question 1 has the callback flag, and its edit does not count as lost although the driver's
    // store cannot be reached. Question 2 has no callback, so its edit below does make the save
    // fail.
    EXPECT_EQ(SaveAllVariables(), Status::Success);
    Edit(2, 5);
    EXPECT_EQ(SaveAllVariables(), Status::NotFound);
    firmware.hii.Remove(formset);
    // The removal takes effect when the notifications are handled. The store that could not be
    // written has then gone, and its error with it.
    DrainPackageNotifies();
    EXPECT_EQ(SaveAllVariables(), Status::Success);
    // Unlike write protection, a device error is reported even though nothing in Setup was edited.
    firmware.variables.FailWrites(u"Setup", Status::DeviceError);
    EXPECT_EQ(SaveAllVariables(), Status::DeviceError);
}

TEST_F(Saving, ANoSubmitConditionOnAnotherPageBlocksIt) {
    // The condition sits on form 2 but tests question 1 of form 1, so a save has to check pages
    // other than the one that was edited.
    OpenForms({Form(1, {Setting(1, kSetup)}), Form(2, {Checkbox({.id = 2}, 0, {NoSubmitIf(2, {EqIdVal(1, 7)})})})},
              {{2, u"Not seven"}});
    const Event before = Log(kBeforeSaveEvent, u"before");
    Edit(1, 7);
    EXPECT_EQ(SaveAllVariables(), Status::Aborted);
    EXPECT_EQ(notices, Names{u"Submit error: Not seven"});
    // The empty log shows that the save is refused before its first event, not merely before the
    // first write.
    EXPECT_EQ(firmware.variables.writeLog, Names{});
    Edit(1, 8);
    EXPECT_EQ(SaveAllVariables(), Status::Success);
}

TEST_F(Saving, AnAbsentVariableIsSavedAtItsDeclaredSizeWithItsDefaults) {
    firmware.variables.Erase(u"Setup", kTestSetupGuid);
    Open({Setting(1, kSetup, 0), Setting(2, kSetup, 1)});
    // Reloads while the variable is absent, so the values come from the defaults. Question 2 is
    // then 12, and the bytes without a question are expected as zeros up to the declared size.
    DiscardChanges();
    Edit(1, 5);
    EXPECT_EQ(SaveAllVariables(), Status::Success);
    Bytes expected{5, 12};
    expected.resize(kTestSetupSize);
    EXPECT_EQ(StoredSetup(), expected);
}

TEST_F(Saving, ADiscardGoesBackToStorage) {
    StoreData({3});
    Open({Setting(1, kData, 0, efi::kIfrQuestionResetRequired | efi::kIfrQuestionCallback), Setting(2, 0)});
    const Event discarded = Log(kChangesDiscardedEvent, u"discarded");
    Edit(1, 4);
    Edit(2, 4);
    EXPECT_EQ(DiscardChanges(), Status::Success);
    // Question 1 returns to the stored 3. Question 2 has no storage to go back to and gets its
    // standard default, 12.
    EXPECT_EQ(std::pair(Value(1), Value(2)), std::pair(uint64_t{3}, uint64_t{12}));
    EXPECT_FALSE(Changes().resetRequired);
    EXPECT_EQ(driver.actions.back(), efi::BrowserAction::Retrieve);
    // A discard signals its event and writes no variable.
    EXPECT_EQ(firmware.variables.writeLog, Names{u"discarded"});
}

TEST_F(Saving, TheTextQuestionsActOnlyOnYes) {
    Open({Setting(1, kData)});
    ScreenCreateBuffers();
    Edit(1, 4);
    // Starts as true, so that the refusal after Esc has to set it to false.
    bool done = true;
    firmware.Start([&] { done = ExitWithoutSaving(); });
    EXPECT_TRUE(firmware.console.Shows(u"Quit without saving?"));
    firmware.Press(fake::kEsc);
    EXPECT_FALSE(done);

    firmware.Start([&] { done = SaveAndReset(); });
    firmware.Press(fake::kEnter);
    EXPECT_TRUE(done && Changes().changesSaved);
    EXPECT_EQ(StoredData()[0], 4);

    // What was saved still needs its reset.
    firmware.Start([&] { done = ExitWithoutSaving(); });
    firmware.Press(fake::kEnter);
    // Leaving without saving clears the mark that changes were saved, but not the need for the
    // reset that the saved value brought.
    EXPECT_TRUE(done && Changes().resetRequired && !Changes().changesSaved);
}

using Defaults = Saving;

TEST_F(Defaults, ComeFromTheFormsUnderTheDefaultImageAndWaitForASave) {
    // This image holds just the first byte of Setup. Its 99 therefore wins over the form's 11 for
    // question 1, while question 2 at offset 1 lies beyond it and keeps the form's 12.
    firmware.variables.Put(u"StdDefaults", kDefaultImagesGuid,
                           nvar::Image({nvar::Named(u"Setup", kTestSetupGuid, {99})}));
    StoreData({0, 0, 7});
    Open({Setting(1, kSetup, 0), Setting(2, kSetup, 1), Setting(3, kData),
          Numeric({.id = 4, .store = kData, .offset = 2})});
    const auto values = [&] { return std::vector{Value(1), Value(2), Value(3), Value(4)}; };
    const Event loaded = Log(kDefaultsLoadedEvent, u"loaded");
    // Question 4 has no default. Moving it from the stored 7 to 8 first shows that applying
    // defaults takes such a value back from storage.
    VariableFieldSetQuiet(Question(4).variable, 2, Bytes{8});

    ApplyDefaults(StandardDefaults());
    EXPECT_EQ(values(), (std::vector<uint64_t>{99, 12, 13, 7}));
    ApplyDefaults(ManufacturingDefaults());
    EXPECT_EQ(values(), (std::vector<uint64_t>{21, 22, 23, 7}));
    EXPECT_TRUE(Changes().resetRequired && !Changes().valuesChanged);
    // Two events and no variable: the defaults are in memory until somebody saves.
    EXPECT_EQ(firmware.variables.writeLog, Names(2, u"loaded"));
}

TEST_F(Defaults, OnlyADriverThatAnswersWithSuccessKeepsItsValue) {
    static constexpr Status kAnswers[] = {Status::Success, Status::Unsupported, Status::NotFound, Status::DeviceError};
    Open({Setting(1, kData, 0, efi::kIfrQuestionCallback), Setting(2, kData, 1, efi::kIfrQuestionCallback),
          Setting(3, kData, 2, efi::kIfrQuestionCallback), Setting(4, kData, 3, efi::kIfrQuestionCallback)});
    driver.onCall = [](const ScriptedDriver::Call& call) {
        // The driver writes 77 whatever it answers, so the status decides whether the value is
        // kept. With the other three answers the form's default applies.
        call.Value() = 77;
        return kAnswers[call.question - 1];
    };
    ApplyDefaults(StandardDefaults());
    EXPECT_EQ((std::vector{Value(1), Value(2), Value(3), Value(4)}), (std::vector<uint64_t>{77, 12, 13, 14}));
}

TEST_F(Defaults, NoKindOfThemTouchesAPassword) {
    firmware.variables.Put(PasswordRecord{.user = u"OLD"});
    StoreData({'O', 0, 'L', 0, 'D', 0});
    // Fills the whole password record with 2, so a password overwritten from this image would show
    // up as 2.
    firmware.variables.Put(u"StdDefaults", kDefaultImagesGuid,
                           nvar::Image({nvar::Named(PasswordRecord::kName, PasswordRecord::kGuid, Bytes(81, 2))}));
    Open({Password({.id = 1, .store = kPasswords}, 0, 20), Password({.id = 2, .store = kData}, 0, 4),
          Numeric({.id = 3, .store = kPasswords, .offset = 80})});
    ASSERT_EQ(SaveUserDefaults(), Status::Success);
    const Bytes snapshot = firmware.variables.Data(u"UserDefaults", kTestSetupGuid);
    const ByteSpan old = BytesOf(u"OLD");
    // The snapshot is an ordinary variable, so neither store's password may appear in it.
    EXPECT_EQ(std::search(snapshot.begin(), snapshot.end(), old.begin(), old.end()), snapshot.end());

    Edit(1, 'N');
    Edit(2, 'N');
    ApplyDefaults(StandardDefaults());
    // Both edited passwords stay. Question 3 is in the same record, at its byte 80, but is no
    // password and does take the 2.
    EXPECT_EQ((std::vector{Value(1), Value(2), Value(3)}), (std::vector<uint64_t>{'N', 'N', 2}));
    RestoreUserDefaults();
    // The 0 is what question 3 had when the snapshot was made; the passwords are again left alone.
    EXPECT_EQ((std::vector{Value(1), Value(2), Value(3)}), (std::vector<uint64_t>{'N', 'N', 0}));
}

TEST_F(Defaults, TheUsersOwnSurviveARestartThatMovesTheIndexes) {
    // This form set is registered first and takes up variable indexes, so removing it later shifts
    // those of the form set under test.
    const efi::HiiHandle earlier = AddFormset(Formset({.guid = kTestRootGuid}, {Form(1, {Setting(1, 0)})}));
    Open({Setting(1, kSetup), Setting(2, kData)});
    Edit(1, 5);
    Edit(2, 6);
    ASSERT_EQ(SaveUserDefaults(), Status::Success);
    const uint32_t oldIndex = Question(2).variable;
    firmware.hii.Remove(earlier);
    Reopen();
    // Without a changed index the rest would prove nothing: a snapshot that finds its variables by
    // index would pass as well.
    ASSERT_NE(Question(2).variable, oldIndex);
    EXPECT_EQ(Value(2), 0u);

    RestoreUserDefaults();
    EXPECT_EQ(std::pair(Value(1), Value(2)), std::pair(uint64_t{5}, uint64_t{6}));
    EXPECT_TRUE(Changes().resetRequired);
    // Restoring changes the values in memory and leaves storage as it was until a save.
    EXPECT_EQ(StoredData()[0], 0);
}

TEST_F(Defaults, ATruncatedSnapshotRestoresItsWholeRecords) {
    Open({Setting(1, kSetup), Setting(2, kData)});
    Edit(1, 5);
    Edit(2, 6);
    ASSERT_EQ(SaveUserDefaults(), Status::Success);
    Bytes& snapshot = firmware.variables.Find(u"UserDefaults", kTestSetupGuid)->data;
    // Cuts the last byte of the last record, which belongs to Data. That record is dropped as a
    // whole, and Setup before it is still restored.
    snapshot.pop_back();
    // Sets the first four bytes to all ones, so the restore cannot rely on the number there to
    // find its end.
    CopyBytes(snapshot, BytesOf(UINT32_MAX));
    // Goes back to storage first, so that the 5 below can only come from the snapshot.
    DiscardChanges();
    RestoreUserDefaults();
    EXPECT_EQ(std::pair(Value(1), Value(2)), std::pair(uint64_t{5}, uint64_t{0}));
}

TEST_F(Defaults, AFormSetThatArrivesLateKeepsWhatItHasStored) {
    Open({});
    firmware.variables.Put(u"Kept", kDriverGuid, Bytes{3});
    // The fixture's handle is replaced, as the form set opened above was empty. "Kept" exists in
    // storage and "New" does not.
    formset = AddFormset(Formset({.guid = kTestRootGuid}, {VarstoreEfi(1, kDriverGuid, "Kept", 1, efi::kVariableNvBsRt),
                                                           VarstoreEfi(2, kDriverGuid, "New", 2, efi::kVariableNvBsRt),
                                                           Form(1, {Setting(1, 1), Setting(2, 2)})}));
    ASSERT_TRUE(DrainPackageNotifies());
    // A stored value wins over the default when a form set arrives, and a variable without one
    // starts at its default.
    EXPECT_EQ(std::pair(Value(1), Value(2)), std::pair(uint64_t{3}, uint64_t{12}));
    ApplyDefaults(ManufacturingDefaults());
    // An explicit request for defaults does replace the stored 3.
    EXPECT_EQ(std::pair(Value(1), Value(2)), std::pair(uint64_t{21}, uint64_t{22}));
}

TEST_F(Defaults, TheFirstBootCreatesThePasswordVariable) {
    Open({Setting(1, kPasswords, 80)});
    EXPECT_EQ(InitSetupVariables(), Status::Success);
    // Byte 80 of the record is the quiet boot setting, and 11 is the standard default of question
    // 1.
    EXPECT_EQ(firmware.variables.Get<PasswordRecord>().quietBoot, QuietBoot{11});
    // The attributes leave out runtime access, so the operating system cannot read the passwords
    // through the runtime services.
    EXPECT_EQ(firmware.variables.Find(PasswordRecord::kName, PasswordRecord::kGuid)->attributes, efi::kVariableNvBs);
}

}  // namespace
}  // namespace ovani::test
