#include "setupui/exit/exit_actions.h"

#include "engine/boot_order/order_save.h"
#include "engine/core/hooks.h"
#include "engine/ui/messages.h"
#include "engine/variables/cache.h"
#include "engine/variables/save.h"
#include "platform/uefi/simple_text_input.h"
#include "setupui/advanced/frame.h"
#include "setupui/dialogs/message_box.h"
#include "setupui/dialogs/modal.h"
#include "setupui/exit/change_dialogs.h"
#include "setupui/exit/saving.h"
#include "setupui/questions/question_values.h"
#include "setupui/session/features.h"
#include "setupui/session/session.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/page_switch.h"
#include "strings/dialogs.h"

namespace ovani {
namespace {

constexpr MessageDescriptor kHotKeyHelp{.title = str::kHotKeyHelpTitle, .text = str::kHotKeyHelp};

void DiscardEdits() {
    DiscardChanges();
    AdoptChosenLanguage();
    RunPhase(Features().changesDiscarded);
}

void ExitDiscarding() {
    DiscardEdits();
    Changes().changesSaved = false;
    QuitSetup();
}

// What was saved still needs its reset when setup is left later, so that is not forgotten here.
void DiscardAndStay() {
    DiscardEdits();
    RestoreEntryLanguage();
    ShowRefreshedPage();
    Features().showStartPage();
}

void ResetWithoutSaving() {
    Changes().resetRequired = true;
    Changes().changesSaved = false;
    QuitSetup();
}

void LoadPreviousValues() {
    DiscardEdits();
    ShowRefreshedPage();
}

void LoadOptimizedDefaults() {
    HookCallWithArgs(hook::kLoadDefaults, RunSaveChangesHook, StandardDefaults(), nullptr);
    RunPhase(Features().defaultsLoaded);
    ShowRefreshedPage();
}

void KeepUserDefaults() {
    if (CheckSaved(SaveUserDefaults())) RememberEntryLanguage();
}

void LoadUserDefaults() {
    RestoreUserDefaults();
    ShowRefreshedPage();
}

// Through the working value, which the next save would otherwise write back over it.
void WriteBootOrder() {
    const std::vector<uint16_t> order = Features().takePendingBootOrder();
    if (!order.empty()) {
        WorkingCache().Entry(var::kBootOrder) = ToBytes(BytesOfElements(order));
        CheckSaved(SaveOrder(var::kBootOrder));
    }
    Features().showStartPage();
}

void Perform(ConfirmAction action) {
    switch (action) {
        case ConfirmAction::SaveAndExit:
            return SaveAndLeave(AfterSave::Exit);
        case ConfirmAction::SaveAndReset:
            return SaveAndLeave(AfterSave::Reset);
        case ConfirmAction::SaveValues:
            return SaveAndStay();
        case ConfirmAction::ExitWithoutSaving:
            return ExitDiscarding();
        case ConfirmAction::ResetWithoutSaving:
            return ResetWithoutSaving();
        case ConfirmAction::DiscardAndStay:
            return DiscardAndStay();
        case ConfirmAction::LoadPreviousValues:
            return LoadPreviousValues();
        case ConfirmAction::LoadOptimizedDefaults:
            return LoadOptimizedDefaults();
        case ConfirmAction::SaveUserDefaults:
            return KeepUserDefaults();
        case ConfirmAction::RestoreUserDefaults:
            return LoadUserDefaults();
        case ConfirmAction::WriteBootOrder:
            return WriteBootOrder();
        case ConfirmAction::BackToStart:
            return Features().showStartPage();
        case ConfirmAction::Information:
        case ConfirmAction::None:
            return;
    }
}

void Decline(ConfirmAction action) {
    if (action == ConfirmAction::WriteBootOrder) Features().showBootOrderPage();
    if (action == ConfirmAction::BackToStart) Features().showBbsPage();
}

void ConfirmLoadPreviousValues() { Confirm(msg::kLoadPreviousValues, ConfirmAction::LoadPreviousValues); }

void ShowHelp() { Confirm(kHotKeyHelp, ConfirmAction::Information); }

bool IsMainPageShown() { return IsAdvancedFrameShown() || Features().isEasyModeShown(); }

void OnHelpKey() {
    if (IsAdvancedFrameShown()) ShowHelp();
}

void OnPreviousValuesKey() {
    if (IsAdvancedFrameShown()) ConfirmLoadPreviousValues();
}

void OnOptimizedDefaultsKey() {
    if (IsMainPageShown()) ConfirmLoadOptimizedDefaults();
}

// Only for a page that has no use for Esc itself.
void OnEscapeKey() {
    if (!IsAdvancedFrameShown()) return ShowCurrentPage();
    Confirm(msg::kExitWithoutSaving, ConfirmAction::DiscardAndStay);
}

constexpr HotKey kHotKeys[] = {
    {efi::kScanF1, OnHelpKey},  {efi::kScanF2, OnPreviousValuesKey}, {efi::kScanF5, OnOptimizedDefaultsKey},
    {efi::kScanF10, OnSaveKey}, {efi::kScanEsc, OnEscapeKey},
};

template <const MessageDescriptor& kQuestion, ConfirmAction kAction>
constexpr ExitAction Confirmed() {
    return {static_cast<uint8_t>(kAction), [] { Confirm(kQuestion, kAction); }};
}

// An entry of the exit page has the number of its action.
constexpr ExitAction kExitActions[] = {
    Confirmed<msg::kSaveAndExit, ConfirmAction::SaveAndExit>(),
    Confirmed<msg::kExitWithoutSaving, ConfirmAction::ExitWithoutSaving>(),
    Confirmed<msg::kResetWithoutSaving, ConfirmAction::ResetWithoutSaving>(),
    Confirmed<msg::kSaveValues, ConfirmAction::SaveValues>(),
    Confirmed<msg::kLoadPreviousValues, ConfirmAction::LoadPreviousValues>(),
    Confirmed<msg::kLoadOptimizedDefaults, ConfirmAction::LoadOptimizedDefaults>(),
    Confirmed<msg::kSaveUserDefaults, ConfirmAction::SaveUserDefaults>(),
    Confirmed<msg::kRestoreUserDefaults, ConfirmAction::RestoreUserDefaults>(),
    {static_cast<uint8_t>(ConfirmAction::SaveAndReset), ShowSaveAndResetDialog},
};

}  // namespace

void BindExitActions(SetupFeatures& features) {
    features.confirm = Confirm;
    features.showHelp = ShowHelp;
    features.showLastModified = ShowLastModified;
    features.hotKeys.insert(features.hotKeys.end(), std::begin(kHotKeys), std::end(kHotKeys));
    features.exitActions.insert(features.exitActions.end(), std::begin(kExitActions), std::end(kExitActions));
}

void Confirm(const MessageDescriptor& question, ConfirmAction action) {
    const auto perform = [action] { Perform(action); };
    const auto decline = [action] { Decline(action); };
    ShowConfirmation(question, perform, decline);
}

void ConfirmLoadOptimizedDefaults() { Confirm(msg::kLoadOptimizedDefaults, ConfirmAction::LoadOptimizedDefaults); }

void OnSaveKey() {
    if (IsMainPageShown()) ShowSaveAndResetDialog();
}

}  // namespace ovani
