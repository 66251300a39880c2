#include "engine/variables/save.h"

#include "engine/boot_order/load_options.h"
#include "engine/boot_order/order_edit.h"
#include "engine/boot_order/order_save.h"
#include "engine/browser/notice.h"
#include "engine/core/events.h"
#include "engine/core/hooks.h"
#include "engine/expressions/conditions.h"
#include "engine/forms/refresh_events.h"
#include "engine/forms/tables.h"
#include "engine/hii/strings.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/driver_call.h"
#include "engine/ui/application_host.h"
#include "engine/ui/messages.h"
#include "engine/variables/defaults.h"
#include "engine/variables/password_fields.h"
#include "engine/variables/storage.h"
#include "include/setup_events.h"
#include "platform/base/format.h"
#include "strings/saving.h"

namespace ovani {
namespace {

void MarkResetForTheBoard() {
    const auto marker = VariableFindById();
    if (Changes().resetRequired && marker) VariableFieldSet(*marker, 0, BytesOf(uint16_t{1}));
}

Status SaveVariable(uint32_t index) {
    if (var::IsOrder(index)) return SaveOrder(index);
    const Bytes value = VariableCacheCopy(index);
    if (value.empty()) return Status::Success;
    RETURN_IF_FAILED(SaveOutcome(index, value, VariableWrite(index, value)));
    if (index == var::kLanguage) SavedLanguage() = value;
    return Status::Success;
}

Status WriteEveryVariable() {
    const RefreshHold hold;
    SignalGuidEvent(kBeforeSaveEvent);
    MarkResetForTheBoard();
    FirstFailure failure;
    for (uint32_t index = 0; index < Tables().variables.size(); ++index) failure.Note(SaveVariable(index));
    HookCallAll(hook::kVariablesSaved);
    SignalGuidEvent(kAfterSaveEvent);
    // `Aborted` would tell the caller that nothing was written and that the user knows.
    return failure.Result() == Status::Aborted ? Status::DeviceError : failure.Result();
}

bool ShownPageIsInconsistent() {
    const UiApplicationHost* application = CurrentUiApplication();
    const PageRecord* page = application ? Tables().Page(application->CurrentPage()) : nullptr;
    return page && PageInconsistencyCheck(*page);
}

// The language was stored the moment it was chosen.
Status RestoreSavedLanguage() {
    const Bytes& language = SavedLanguage();
    if (language.empty() || language == VariableRead(var::kLanguage)) return Status::Success;
    return VariableWrite(var::kLanguage, language);
}

void ReselectBootOverride() {
    const LoadOptionEntry* option = CurrentLegacyGroup();
    if (!option) option = FindBootOption(0);
    SetCurrentLegacyGroup(option);
    if (option) VariableFieldSet(var::kBootOverride, 0, BytesOf(option->number));
}

void ShowNewValues() {
    if (UiApplicationHost* application = CurrentUiApplication()) {
        application->RequestRedraw();
        application->EndEdit();
    }
}

void ApplyDefaultOrder(uint32_t variable, ByteSpan order) {
    Bytes editCopy = VariableCacheCopy(variable);
    if (variable == var::kLegacyDevOrder) {
        if (Failed(SyncLegacyDevOrderWithBootOrder(editCopy, order))) return;
        MarkDisabledEntries(variable, editCopy);
    } else {
        editCopy = ToBytes(order);
    }
    WorkingCache().Entry(variable) = std::move(editCopy);
}

void ApplyControlDefault(const ControlRecord& control, const VariableCache& defaults, const PasswordFields& passwords) {
    const QuestionField field = FieldOf(control);
    if (control.type == ControlType::Password || passwords.Overlaps(field)) return;
    const bool expressionDefault = control.flags.expressionDefault;
    // Only a driver that answers with success has loaded the default itself; after any failure the forms' own applies.
    if (control.flags.callback && Succeeded(FormCallbackForControl(control, CallbackAction::DefaultStandard))) return;
    const auto value = Slice(defaults.View(field.variable), field.offset, field.width);
    if (expressionDefault || !value || value->empty() || var::IsKeptByDefaults(field.variable)) return;
    if (var::IsOrder(field.variable)) return ApplyDefaultOrder(field.variable, defaults.View(field.variable));
    WorkingCache().Write(field.variable, field.offset, ToBytes(*value));
}

void CopyDefaultsToQuestions(const VariableCache& defaults) {
    const DriverCall call;
    const PasswordFields passwords;
    for (const PageRecord& page : Tables().pages) {
        if (!page.IsLive()) continue;
        for (const ControlRecord& control : page.controls) {
            if (control.opcode) ApplyControlDefault(control, defaults, passwords);
        }
    }
    SignalGuidEvent(kDefaultsLoadedEvent);
}

}  // namespace

Status SaveAllVariables() { return NoSubmitCheck() ? Status::Aborted : WriteEveryVariable(); }

void ReportSaveFailure(Status status) {
    ShowNotice(GetString(str::kSaveFailed), Format(GetString(str::kSomeSettingsNotSaved), status));
}

bool SaveChanges(const MessageDescriptor* question) {
    if ((question && !AskYesNo(*question)) || NoSubmitCheck() || ShownPageIsInconsistent()) return false;
    const Status status = WriteEveryVariable();
    if (Failed(status)) ReportSaveFailure(status);
    return Succeeded(status);
}

bool SaveAndReset() {
    if (!SaveChanges(&msg::kSaveAndReset)) return false;
    Changes().changesSaved = true;
    Changes().resetRequired = true;
    return true;
}

Status DiscardChanges(bool ask) {
    if (ask && !AskYesNo(msg::kLoadPreviousValues)) return Status::Aborted;
    FirstFailure failure;
    RestoreDeletedOptions();
    VariableCacheFreeStored();
    // As on entry, a variable that storage lacks shows its defaults; a save would otherwise store it as zeros.
    failure.Note(VariableCacheReload(&StandardDefaults()));
    failure.Note(RestoreSavedLanguage());
    HookCallAll(hook::kChangesDiscarded);
    ReselectBootOverride();
    Changes().resetRequired &= Changes().changesSaved;
    CallbackAllControls(CallbackAction::Retrieve);
    ShowNewValues();
    SignalGuidEvent(kChangesDiscardedEvent);
    return failure.Result();
}

bool ExitWithoutSaving() {
    if (!AskYesNo(msg::kExitWithoutSaving)) return false;
    DiscardChanges();
    Changes().changesSaved = false;
    return true;
}

void ApplyDefaults(const VariableCache& defaults, const MessageDescriptor* question) {
    if (question && !AskYesNo(*question)) return;
    CopyDefaultsToQuestions(defaults);
    ReselectBootOverride();
    Changes().resetRequired = true;
    HookCallAll(hook::kDefaultsApplied);
    ShowNewValues();
}

}  // namespace ovani
