// The tools tab.
#include "board/forms/board_forms.h"
#include "board/forms/pages/main_formset.h"
#include "board/strings/entries.h"
#include "board/strings/tools.h"
#include "include/engine_variable_index.h"
#include "include/main_formset.h"

namespace ovani::board {
namespace {

// The three values are strings that ShowVariableStoreUsage rewrites at run time; the rows
// themselves store nothing.
void AddVariableStore(FormsetBuilder& forms) {
    forms.Text({str::kStoreSize, str::kStoreSizeHelp}, str::kStoreSizeValue);
    forms.Text({str::kStoreFree, str::kStoreFreeHelp}, str::kStoreFreeValue);
    forms.Text({str::kLargestVariable, str::kLargestVariableHelp}, str::kLargestVariableValue);
}

}  // namespace

// Declares the callback variable before the form, because both the hidden question and the link to
// the variable store's page refer to it. The exit action works on the variables that the caller
// shares between tabs, hence the second parameter.
void AddToolsTab(FormsetBuilder& forms, SharedVariables& shared) {
    // A link over this variable calls the board back before its page opens.
    auto& callbacks = forms.Declare<uint16_t>({.name = u"SetupCallbacks",
                                               .guid = MakeGuid("C17B94E6-3A08-4F5D-82B9-6D04E5A1F738"),
                                               .attributes = efi::kVariableBootServiceAccess,
                                               .index = var::kSetupTable,
                                               .kind = SpecialKind::FormCallback});
    forms.Form(form::kTools, str::kToolsTab, [&] {
        forms.Hidden(callbacks);
        AddExitAction(forms, shared, ExitActionId::FlashUtility, {str::kFlashUtility, str::kFlashUtilityHelp});
        forms.Action({str::kUserProfile, str::kUserProfileHelp}).Callback(CallbackId::UserProfile);
        // The link is wrapped so that the callback comes before the page is shown. A plain link
        // would open the page with whatever the usage strings held, since the figures are read at
        // run time.
        forms.Special(callbacks, CallbackId::VariableStoreUsage, [&] {
            forms.SubPage(page::kVariableStore, {str::kVariableStore, str::kVariableStoreHelp},
                          [&] { AddVariableStore(forms); });
        });
    });
}

}  // namespace ovani::board
