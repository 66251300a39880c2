/*
 * Runs edits against a scripted driver, whose onCall lambda plays the driver's callback, and
 * checks which calls it gets, what its answers do to the value and which page-wide requests
 * follow. The later tests go the other way and call the form browser protocol as a driver would.
 * There a DriverCall object on the stack marks whose call is in progress, and the browser finds
 * the data to answer with through it. Edits act on the working copy, so most results are read
 * there and compared with storage separately.
 */
#include "engine/questions/callbacks.h"

#include "engine/browser/form_browser.h"
#include "engine/core/hooks.h"
#include "engine/core/startup.h"
#include "engine/forms/dynamic_formsets.h"
#include "engine/forms/loader.h"
#include "engine/forms/setup_data_format.h"
#include "engine/hii/strings.h"
#include "engine/questions/control_values.h"
#include "engine/questions/driver_call.h"
#include "engine/variables/hii_variable.h"
#include "include/variables/password_record.h"
#include "platform/base/events.h"
#include "platform/base/strings.h"
#include "platform/uefi/form_browser.h"
#include "tests/engine/values/values_fixture.h"

namespace ovani::test {
namespace {

using namespace ifr;
using enum efi::BrowserAction;
using Actions = std::vector<efi::BrowserAction>;
using Call = ScriptedDriver::Call;
using Request = efi::BrowserActionRequest;

// The callback flag is what makes the engine call the driver for a question; questions built
// without this helper are edited silently.
ifr::Question Asking(uint16_t id, uint16_t offset = 0, uint16_t store = kData) {
    return {.id = id, .store = store, .offset = offset, .flags = efi::kIfrQuestionCallback};
}

Status Browse(std::u16string& text, bool retrieve, const Guid* guid = nullptr, const char16_t* name = nullptr) {
    if (retrieve) text.assign(256, 0);
    // The size is in bytes and counts the terminator: 256 characters give 514. A set passes the
    // length of its own text.
    size_t size = (text.size() + 1) * sizeof(char16_t);
    const Status status = FormBrowser().BrowserCallback(&FormBrowser(), &size, text.data(), retrieve, guid, name);
    // Cuts the buffer at the first zero, so that size() is the length of the answer and not of the
    // buffer.
    text = text.c_str();
    return status;
}

// The last two digits of a retrieved value are its first byte.
std::u16string FirstByteInBrowser() {
    std::u16string text;
    EXPECT_EQ(Browse(text, true), Status::Success);
    return text.substr(text.size() - 2);
}

using Callbacks = ValuesTest;

TEST_F(Callbacks, ChangingSeesTheOldValueAndChangedTheNew) {
    StoreData({3});
    Open({Numeric(Asking(1), 2)});
    std::u16string seen;
    driver.onCall = [&](const Call& call) {
        EXPECT_EQ(std::tuple(call.question, call.type, call.Value<uint16_t>()), std::tuple(1, 1, 0x205));
        // The call carries the new value both times, but the browser's copy still holds the old
        // one during Changing. It gives 03 first and then 05, the low byte of 0x205.
        seen += FirstByteInBrowser();
        return Status::Success;
    };
    EXPECT_EQ(Edit(1, 0x205), Status::Success);
    EXPECT_EQ(driver.actions, (Actions{Changing, Changed}));
    EXPECT_EQ(seen, u"0305");
    // An accepted edit stays in the working copy; storage keeps its 3 until a save.
    EXPECT_EQ(StoredData()[0], 3);
}

// A hook is registered as a template argument and cannot capture, so its count lives outside the
// test.
int settingsChanged = 0;
void CountSettingChange() { ++settingsChanged; }

TEST_F(Callbacks, TheAnswerToChangingDecidesTheValue) {
    static constexpr HookEntry kHooks[] = {Register<CountSettingChange>(hook::kVariableFieldSet)};
    SetHookTable(kHooks);
    Open({Numeric({.id = 1, .store = kData, .flags = efi::kIfrQuestionCallback | efi::kIfrQuestionResetRequired})});
    const struct {
        Status answer;
        uint64_t value;
        bool accepted;
        bool changed;
    } cases[] = {
        {Status::Success, 8, true, true},
        {Status::Unsupported, 8, true, true},
        {Status::NotFound, 8, false, true},
        {Status::AccessDenied, 0, false, false},
    };
    for (const auto& c : cases) {
        VariableFieldSet(Question(1).variable, 0, Bytes{0});
        // The write above counts as a change and runs the hook, so the flags and the counter are
        // cleared after it, not before.
        Changes() = {};
        settingsChanged = 0;
        driver.actions.clear();
        driver.onCall = [&](const Call& call) {
            call.Value() += 1;
            // Changed is answered with an error and a further added 1. Accepted cases still end at
            // 8 with Success, so neither has an effect.
            return call.action == Changing ? c.answer : Status::DeviceError;
        };
        EXPECT_EQ(Edit(1, 7), c.accepted ? Status::Success : c.answer);
        EXPECT_EQ(Value(1), c.value);
        // After a refusal there is no Changed call, because no change was accepted.
        EXPECT_EQ(driver.actions.size(), c.accepted ? 2u : 1u);
        EXPECT_EQ(Changes().resetRequired, c.accepted);
        // A refused edit leaves no trace at all.
        EXPECT_EQ(std::pair(Changes().valuesChanged, settingsChanged), std::pair(c.changed, c.changed ? 1 : 0));
    }
}

TEST_F(Callbacks, OpeningAndClosingChangesNothing) {
    // The string question owns the eight bytes from offset 2. The x behind the terminator of "ok"
    // belongs to none of its text and must still survive, as must the list bytes 3 and 4.
    StoreData({1, 2, 'o', 0, 'k', 0, 0, 0, 'x', 0, 3, 4});
    // An encoded password may hold a zero character.
    firmware.variables.Put(PasswordRecord{.user = {0x1234, 0, 0x5678}});
    const auto options = Opcodes{Option(0, 3), Option(0, 4)};
    Open({Checkbox(Asking(1)), Numeric(Asking(2, 1)), String(Asking(3, 2), 0, 4),
          OrderedList(Asking(4, 10), 2, options), Password(Asking(5, 0, kPasswords), 0, 20), Action(Asking(6, 0, 0)),
          Ref(1, Asking(7, 0, 0))});
    // Compares whole variables, so a byte that was normalized or cleared while opening shows up
    // even if no question displays it.
    for (uint32_t index = 0; index < Tables().variables.size(); ++index) {
        EXPECT_EQ(VariableCacheCopy(index), VariableRead(index)) << index;
    }
    SetupEngineCleanup(Status::Success);
    // One close call for each of the seven questions, including the action and the reference,
    // which have no storage.
    EXPECT_EQ(driver.actions, Actions(7, FormClose));
    EXPECT_FALSE(Changes().valuesChanged);
    EXPECT_EQ(firmware.variables.writeLog, std::vector<std::u16string>{});
}

TEST_F(Callbacks, WhatRetrieveAnswersIsShownButIsNoChange) {
    // The lambda is set before Open because the value is asked for while the forms open. The
    // question has no store, so the driver is its one source.
    driver.onCall = [&](const Call& call) {
        if (call.action == Retrieve) call.Value() = 42;
        return Status::Success;
    };
    Open({Numeric(Asking(1, 0, 0))});
    EXPECT_EQ(Value(1), 42u);
    EXPECT_FALSE(Changes().valuesChanged);
}

TEST_F(Callbacks, APasswordReachesTheDriverPlainAndIsKeptOnlyEncoded) {
    firmware.variables.Put(PasswordRecord{});
    Open({Password(Asking(1, 0, kPasswords), 0, 20)});
    std::u16string seen;
    driver.onCall = [&](const Call& call) {
        // The driver gets a string id, not the text. The text is fetched during the call because
        // it is gone from that string afterwards.
        seen += GetString(formset, call.Value<StringId>());
        return Status::Success;
    };
    const StringId lastString = firmware.hii.LastStringId(formset);
    const Bytes encoded = EncodePassword(u"secret", 40);
    // The plain text and the old value have to be put aside before the field is overwritten, since
    // the field then holds just the encoded form. The callback comes last and uses both.
    StashCallbackString(&Question(1), u"secret");
    SaveValueBeforeChange(&Question(1));
    VariableFieldSet(var::kPasswords, 0, encoded);
    EXPECT_EQ(FormCallbackForControl(Question(1), CallbackAction::Changing), Status::Success);

    // The text appears twice because one request for Changing also leads to the Changed call.
    EXPECT_EQ(seen, u"secretsecret");
    EXPECT_EQ(Field(1), encoded);
    EXPECT_NE(TextFromBytes(encoded), u"SECRET");

    // The same through the editors' one call.
    StashCallbackString(&Question(1), u"other");
    // This call saves the old value, writes the field and calls the driver itself; the caller
    // still has to stash the plain text first.
    EXPECT_EQ(ChangeControlValue(Question(1), EncodePassword(u"other", 40)), Status::Success);
    EXPECT_EQ(seen, u"secretsecretotherother");
    EXPECT_EQ(Field(1), EncodePassword(u"other", 40));

    // The string made for the call leaves no new id behind, and the last string does not hold
    // either password.
    EXPECT_EQ(firmware.hii.LastStringId(formset), lastString);
    EXPECT_NE(firmware.hii.String(formset, lastString), u"secret");
    EXPECT_NE(firmware.hii.String(formset, lastString), u"other");
}

TEST_F(Callbacks, ADriverMayAnswerWithAnotherString) {
    Open({String(Asking(1), 0, 4)}, {{2, u"longer"}});
    driver.onCall = [](const Call& call) {
        // Replaces the id in the call with one of the driver's own strings. The field has room for
        // four characters, so "longer" arrives as "long", and string 2 itself stays whole.
        call.Value<StringId>() = 2;
        return Status::Success;
    };
    Edit(1, 'a');
    EXPECT_EQ(TextFromBytes(Field(1)), u"long");
    EXPECT_EQ(firmware.hii.String(formset, 2), u"longer");
}

TEST_F(Callbacks, AnOrderedListPassesAllOfItsContainers) {
    Open({OrderedList(Asking(1), 4, {Option(0, 1, 0, 4), Option(0, 2, 0, 4)})});
    // Two options in four containers of four bytes: the driver must see all 16 bytes, including
    // the two empty containers at the end.
    const uint32_t order[] = {2, 1, 0, 0};
    driver.onCall = [&](const Call& call) {
        EXPECT_TRUE(SameBytes(AsBytes(call.value, sizeof order), BytesOf(order)));
        return Status::Success;
    };
    EXPECT_EQ(ChangeControlValue(Question(1), BytesOf(order)), Status::Success);
    EXPECT_TRUE(SameBytes(Field(1), BytesOf(order)));
}

TEST_F(Callbacks, AnOldValueIsNeverPutIntoAnotherQuestion) {
    StoreData({1, 2});
    Open({Numeric(Asking(1)), Numeric(Asking(2, 1))});
    driver.onCall = [](const Call&) { return Status::AccessDenied; };
    SaveValueBeforeChange(&Question(1));
    VariableFieldSet(Question(1).variable, 0, Bytes{9});
    // The saved 1 belongs to question 1. Refusing question 2 must not write it there, and it also
    // uses the saved value up, so the refusal of question 1 that follows leaves the 9.
    FormCallbackForControl(Question(2), CallbackAction::Changing);
    FormCallbackForControl(Question(1), CallbackAction::Changing);
    EXPECT_EQ(std::pair(Value(1), Value(2)), std::pair(uint64_t{9}, uint64_t{2}));
}

TEST_F(Callbacks, ADriverMayRemoveItsFormsWhileItIsCalled) {
    Open({String(Asking(1), 0, 4)});
    driver.onCall = [&](const Call&) {
        firmware.hii.Remove(formset);
        // Removal is noticed but not acted on while the driver is being called, since the edit in
        // progress still uses the records of these forms.
        EXPECT_FALSE(DrainPackageNotifies());
        return Status::Success;
    };
    Edit(1, 'a');
    // With its forms gone the edit ends after Changing. The waiting notice is handled once the
    // call has returned.
    EXPECT_EQ(driver.actions, Actions{Changing});
    EXPECT_TRUE(DrainPackageNotifies());
}

TEST_F(Callbacks, ActionsAndSpecialControlsGetTheirOwnValues) {
    Open(
        {Scope(QuestionOp(IfrOp::Action, {.id = 1, .flags = efi::kIfrQuestionCallback, .prompt = 3}, StringId{2}), {})},
        {{2, u"GUID=00"}});
    std::vector<uint32_t> values;
    driver.onCall = [&](const Call& call) {
        // An action passes the id of its configuration string, a special control a pointer to a
        // record. Reading the wrong type would turn a pointer into a number, so the question id
        // decides.
        values.push_back(call.question == 1 ? call.Value<StringId>() : call.Value<setup_data::SpecialControl*>()->kind);
        return Status::Success;
    };
    FormCallbackForControl(Question(1), CallbackAction::Changing);
    CallActionControlCallback(Question(1));
    CallSpecialControlCallback(formset, 9, {.kind = SpecialKind::LegacyGroup});
    EXPECT_EQ(driver.actions, (Actions{Changing, Changed, Changing, Changed}));
    // The two action calls give string id 2 once for Changing and once for Changed. The special
    // control's record has a different kind for each: 3, then 7.
    EXPECT_EQ(values, (std::vector<uint32_t>{2, 2, 3, 7}));
    // Routing sends the text behind string 2, where the callbacks passed just its id.
    RouteActionConfig(Question(1));
    EXPECT_EQ(firmware.routing.routed, std::vector<std::u16string>{u"GUID=00"});
}

// Pages 1 and 2 lead to each other; page 3 stands apart.
class ActionRequests : public ValuesTest {
protected:
    void SetUp() override {
        // Question 1 alone has the callback flag, so requests come from its edit. The three values
        // are separate bytes of one variable, which shows whether a page is saved or dropped
        // without its neighbours.
        OpenForms({Form(1, {Numeric(Asking(1)), Ref(2)}),
                   Form(2, {Numeric({.id = 2, .store = kData, .offset = 1}), Ref(1)}),
                   Form(3, {Numeric({.id = 3, .store = kData, .offset = 2})})});
    }

    Status EditAllAndRequest(Request request, efi::BrowserAction when = Changed) {
        // Captures by value because the driver keeps the lambda after this method has returned.
        driver.onCall = [=](const Call& call) {
            if (call.action == when) *call.request = request;
            return Status::Success;
        };
        // Question 1 goes last, so the other two edits are already in the working copy when the
        // request arrives.
        Edit(3, 3);
        Edit(2, 2);
        return Edit(1, 1);
    }

    Bytes Working() { return {uint8_t(Value(1)), uint8_t(Value(2)), uint8_t(Value(3))}; }
    Bytes Stored() { return ToBytes(ByteSpan(StoredData()).first(3)); }
};

TEST_F(ActionRequests, EachOneActsOnTheShownPageAndThoseBelowIt) {
    // The form requests reach pages 1 and 2 but not page 3: FormApply stores 1 and 2 while the 3
    // stays unsaved, and FormDiscard clears 1 and 2 while the 3 stays edited. The first three rows
    // lead to a question and leave both copies as they are.
    const struct {
        Request request;
        const char* asked;
        Bytes working, stored;
    } cases[] = {
        {Request::Reset, "reset?", {1, 2, 3}, {0, 0, 0}},
        {Request::Submit, "save?", {1, 2, 3}, {0, 0, 0}},
        {Request::Exit, "exit?", {1, 2, 3}, {0, 0, 0}},
        {Request::FormSubmitExit, "leave", {1, 2, 3}, {1, 2, 0}},
        {Request::FormDiscardExit, "leave", {0, 0, 3}, {0, 0, 0}},
        {Request::FormApply, "", {1, 2, 3}, {1, 2, 0}},
        {Request::FormDiscard, "", {0, 0, 3}, {0, 0, 0}},
        {Request::Reconnect, "", {1, 2, 3}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.request));
        // All rows share one fixture, so what an earlier row stored or logged has to go first.
        StoreData({});
        setup.log.clear();
        EXPECT_EQ(EditAllAndRequest(c.request), Status::Success);
        EXPECT_EQ(setup.log, c.asked);
        EXPECT_EQ(Working(), c.working);
        EXPECT_EQ(Stored(), c.stored);
    }
}

TEST_F(ActionRequests, ADiscardDuringChangingDropsTheEditItself) {
    // The request arrives before the edit is accepted. The discard must cover that edit too, or
    // the 1 would be written back after it.
    EditAllAndRequest(Request::FormDiscard, Changing);
    EXPECT_EQ(Working(), (Bytes{0, 0, 3}));
}

TEST_F(ActionRequests, AnAbsentVariableIsDiscardedAndSubmittedWhole) {
    firmware.variables.Erase(u"Data", kDriverGuid);
    EditAllAndRequest(Request::FormDiscard);
    // With no stored value to return to, the discarded bytes become zero.
    EXPECT_EQ(Working(), (Bytes{0, 0, 3}));
    EditAllAndRequest(Request::FormApply);
    EXPECT_EQ(Stored(), (Bytes{1, 2, 0}));
    // A new variable is sent in its full width, hex 10 or 16 bytes. Even so the unsaved 3 of page
    // 3 goes out as zero, as the stored bytes show.
    EXPECT_NE(firmware.routing.routed.back().find(u"&WIDTH=10&"), std::u16string::npos);
}

TEST_F(ActionRequests, AFailedSubmitIsReportedAndStaysOnThePage) {
    firmware.variables.FailWrites(u"Data");
    EXPECT_EQ(EditAllAndRequest(Request::FormSubmitExit), Status::DeviceError);
    // The empty log means that the page was not left, so the user can try again with all edits
    // still in place.
    EXPECT_EQ(setup.log, "");
    EXPECT_EQ(Working(), (Bytes{1, 2, 3}));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].starts_with(u"Save Failed: Some settings could not be saved (EFI_DEVICE_ERROR)"));
}

using BrowserCallback = ValuesTest;

TEST_F(BrowserCallback, SetsTheBytesThatOffsetAndWidthName) {
    StoreData({1, 2, 3, 4});
    Open({Numeric(Asking(1), 4)});
    const DriverCall call(formset);
    // Values are written with the highest byte first, so bbaa puts AA at offset 1 and BB at offset
    // 2. The second block starts at offset 15 of 16: its lowest byte, 22, fits and the rest is
    // dropped.
    std::u16string text = u"OFFSET=1&WIDTH=2&VALUE=bbaa&OFFSET=f&WIDTH=8&VALUE=1122";
    EXPECT_EQ(Browse(text, false, &kDriverGuid, u"Data"), Status::Success);
    EXPECT_EQ(Browse(text, true), Status::Success);
    EXPECT_EQ(ToUpper(text), u"OFFSET=0&WIDTH=10&VALUE=22000000000000000000000004BBAA01");

    EXPECT_EQ(HiiSetBrowserData(Bytes(kDataSize, 7), kDriverGuid, u"Data"), Status::Success);
    EXPECT_EQ(Value(1), 0x07070707u);
}

TEST_F(BrowserCallback, NeverReportsSuccessWithoutAnAnswer) {
    Open({Numeric(Asking(1, 0, kSetup)), Numeric(Asking(2, 2, kNamed))}, {{2, u"Name"}});
    std::u16string text;
    // No driver call is in progress here, which is a different refusal from a call that finds no
    // data.
    EXPECT_EQ(Browse(text, true), Status::Unsupported);
    {
        // A call without a form set: the browser has no default variable to turn to, yet it finds
        // Data when guid and name are both given.
        const DriverCall call;
        EXPECT_EQ(Browse(text, true), Status::NotFound);
        EXPECT_EQ(Browse(text, true, &kTestSetupGuid, u"Setup"), Status::NotFound);
        EXPECT_EQ(Browse(text, true, &kDriverGuid, nullptr), Status::NotFound);
        EXPECT_EQ(Browse(text = u"OFFSET=0", false, &kDriverGuid, u"Data"), Status::InvalidParameter);
        size_t size = 0;
        EXPECT_EQ(FormBrowser().BrowserCallback(nullptr, &size, nullptr, true, &kDriverGuid, u"Data"),
                  Status::BufferTooSmall);
        // The caller learns the size it needs. The literal's size already includes the terminator:
        // 25 characters and 32 digits take 50 + 64 = 114 bytes.
        EXPECT_EQ(size, sizeof u"OFFSET=0&WIDTH=10&VALUE=" + kDataSize * 2 * sizeof(char16_t));
    }
    for (const auto& [id, status] : {std::pair(1, Status::InvalidParameter), std::pair(2, Status::Unsupported)}) {
        const DriverCall call(formset, Question(id).variable);
        EXPECT_EQ(Browse(text, true), status);
    }
}

TEST_F(BrowserCallback, ADriverWithoutStorageMayAskWhileItIsAsked) {
    firmware.variables.Erase(u"Data", kDriverGuid);
    Open({Numeric(Asking(1))});
    // The driver asks the browser from within its own extract call. The browser must answer with
    // zeros here; asking the driver again would run this lambda without end.
    driver.onExtract = [] { return FirstByteInBrowser() == u"00" ? Status::NotFound : Status::DeviceError; };
    const DriverCall call(formset);
    EXPECT_EQ(FirstByteInBrowser(), u"00");
}

TEST_F(BrowserCallback, OfTwoStoresWithOneNameTheCallersOwnIsChosen) {
    // The twin has the same guid and name but is one byte wide, so the width in the answer tells
    // which store was used.
    const Bytes twin =
        Formset({.guid = kTestRootGuid}, {Varstore(1, kDriverGuid, "Data", 1), Form(1, {Numeric(Asking(1))})});
    const efi::HiiHandle other = AddFormset(twin, {}, driver.handle);
    Open({Numeric(Asking(1))});
    for (const auto& [caller, width] : {std::pair(other, u"&WIDTH=1&"), std::pair(formset, u"&WIDTH=10&")}) {
        const DriverCall call(caller);
        std::u16string text;
        EXPECT_EQ(Browse(text, true, &kDriverGuid, u"Data"), Status::Success);
        EXPECT_NE(text.find(width), text.npos);
    }
}

class SendForm : public ValuesTest, public PostHost {
protected:
    void SetUp() override {
        Open({});
        // The fixture is its own host, so its overrides log the order in which SendForm prepares
        // the screen.
        Hosts().post = this;
    }
    Status Send(const std::vector<efi::HiiHandle>& handles) {
        return FormBrowser().SendForm(nullptr, handles.data(), handles.size(), &kDriverGuid, 0, nullptr, &request);
    }

    void EnsureSignOn() override { setup.log += "sign-on "; }
    void UpdateVersionStrings() override { setup.log += "versions "; }
    void StopHotKeyTimer() override { setup.log += "timer"; }
    // Returned by reference, so the engine can clear the flag and the test can see that it did.
    bool& EnterSetupRequest() override { return enterSetup; }

    bool enterSetup = false;
    // Starts as a value that none of the tests expect back, so None or Reset must have been
    // written by SendForm.
    Request request = Request::Exit;
};

TEST_F(SendForm, RunsTheSetupOverTheGivenFormsAtApplicationLevel) {
    // Drops the working copy, so that the one seen inside the run must have been built by
    // SendForm.
    VariableCacheFree();
    setup.onRun = [&] {
        EXPECT_EQ(CurrentTpl(), efi::Tpl::Application);
        EXPECT_EQ(CurrentSendFormSelection()->handles, std::vector{formset});
        EXPECT_EQ(CurrentSendFormSelection()->formsetGuid, kDriverGuid);
        EXPECT_TRUE(WorkingCache().Exists());
        // A pending reset comes back to the caller as Request::Reset, and the request to enter the
        // setup is cleared by the end.
        Changes().resetRequired = enterSetup = true;
        return Status::Aborted;
    };
    const efi::HiiHandle noForms = firmware.hii.AddStrings({});
    const RaisedTpl caller(efi::Tpl::Callback);
    // The handle with nothing but strings is skipped, not refused, and the status of the run is
    // passed on as it is.
    EXPECT_EQ(Send({noForms, formset}), Status::Aborted);
    // The run happens at application level, and the caller's raised level must be back when
    // SendForm returns.
    EXPECT_EQ(CurrentTpl(), efi::Tpl::Callback);
    EXPECT_EQ(request, Request::Reset);
    EXPECT_EQ(setup.log, "sign-on versions timer");
    EXPECT_FALSE(enterSetup);
    EXPECT_EQ(CurrentSendFormSelection(), nullptr);
}

TEST_F(SendForm, RefusesWhatItCannotShow) {
    EXPECT_EQ(Send({}), Status::InvalidParameter);
    // Handles without any form give NotFound. Both refusals are silent, whereas a call during a
    // running setup also shows a notice.
    EXPECT_EQ(Send({firmware.hii.AddStrings({})}), Status::NotFound);
    EXPECT_EQ(request, Request::None);
    EXPECT_TRUE(notices.empty());
    setup.running = true;
    EXPECT_EQ(Send({formset}), Status::Unsupported);
    EXPECT_EQ(notices.size(), 1u);
}

}  // namespace
}  // namespace ovani::test
