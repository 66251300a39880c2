// The exit tab.
#include "board/forms/board_forms.h"
#include "board/forms/pages/main_formset.h"
#include "board/strings/entries.h"
#include "board/strings/exit.h"
#include "include/main_formset.h"

namespace ovani::board {
namespace {

void AddShellLauncher(FormsetBuilder& forms) {
    auto& launcher = forms.Declare<uint16_t>({.name = u"ShellLauncher",
                                              .guid = MakeGuid("7D20C5F9-8E41-4B76-A35C-F19B62D08E47"),
                                              .attributes = efi::kVariableBootServiceAccess,
                                              .index = slot::kShellLauncher,
                                              .launchPaths = u"\\Shell.efi|\\Shellx64.efi"});
    forms.Hidden(launcher);
    forms.Special(launcher, 1, [&] { forms.Link({str::kLaunchShell, str::kLaunchShellHelp}); });
}

}  // namespace

void AddExitTab(FormsetBuilder& forms, SharedVariables& shared) {
    using enum ExitActionId;
    const auto add = [&](ExitActionId action, Caption caption) { AddExitAction(forms, shared, action, caption); };
    forms.Form(form::kExit, str::kExitTab, [&] {
        add(LoadOptimizedDefaults, {str::kLoadDefaults, str::kLoadDefaultsHelp});
        add(SaveAndReset, {str::kSaveAndReset, str::kSaveAndResetHelp});
        add(SaveAndExit, {str::kSaveAndExit, str::kSaveAndExitHelp});
        add(ExitWithoutSaving, {str::kDiscardAndExit, str::kDiscardAndExitHelp});
        add(ResetWithoutSaving, {str::kDiscardAndReset, str::kDiscardAndResetHelp});
        AddSeparator(forms);
        add(SaveValues, {str::kSaveValues, str::kSaveValuesHelp});
        add(LoadPreviousValues, {str::kDiscard, str::kDiscardHelp});
        add(SaveUserDefaults, {str::kSaveUserDefaults, str::kSaveUserDefaultsHelp});
        add(RestoreUserDefaults, {str::kRestoreUserDefaults, str::kRestoreUserDefaultsHelp});
        AddSeparator(forms);
        AddShellLauncher(forms);
        forms.Action({str::kStartPage, str::kStartPageHelp}).Callback(CallbackId::StartPage);
    });
}

}  // namespace ovani::board
