#include "board/forms/pages/main_formset.h"

#include "board/strings/common.h"
#include "include/engine_variable_index.h"
#include "include/main_formset.h"
#include "include/variables/board_item_control.h"

namespace ovani::board {
namespace {

// The boot flows look for the main tab under this class.
constexpr uint16_t kMainClass = 1;

/// The variables that no question shows.
void DeclareOtherVariables(FormsetBuilder& forms) {
    forms.Declare<BoardItemControl>() = {
        .bootMenuKey = 1, .showPostPrompt = 1, .driveMasterPassword = 1, .internetUpdate = 1};
    // A copy of the passwords is in there, so it has no runtime access either.
    forms.Declare<uint32_t>({.name = u"UserDefaults",
                             .guid = kBoardSettingsGuid,
                             .attributes = efi::kVariableNvBs,
                             .keeper = Keeper::Others,
                             .index = var::kUserDefaults});
    forms.Declare<uint16_t>({.name = u"ResetPending",
                             .guid = kBoardSettingsGuid,
                             .attributes = efi::kVariableBootServiceAccess,
                             .index = slot::kResetMarker,
                             .id = var::kResetMarkerVarstoreId});
}

}  // namespace

void AddSeparator(FormsetBuilder& forms) { forms.Text({str::kSeparator}); }

void AddStatus(FormsetBuilder& forms, Field field, Caption caption, Options states) {
    forms.GrayOutIf(Always(), [&] { forms.OneOf(field, caption, kNoDefault, states).ReadOnly(); });
}

void AddExitAction(FormsetBuilder& forms, SharedVariables& shared, ExitActionId action, Caption caption) {
    forms.Special(shared.exitActions, action, [&] { forms.Link(caption); });
}

BuiltFormset BuildMainFormset() {
    FormsetBuilder forms(kMainFormsetGuid, {str::kSetup, str::kSetupHelp}, kMainClass);
    SharedVariables shared{
        .setup = forms.Declare<SetupVariable>({.route = Route::ConfigAccess, .index = var::kSetup}),
        .passwords = forms.Declare<PasswordRecord>({.index = var::kPasswords}),
        .exitActions = forms.Declare<uint16_t>({.name = u"ExitActions",
                                                .guid = MakeGuid("2A6F8D13-94C5-47BE-9D02-C37B5E18A6F4"),
                                                .attributes = efi::kVariableBootServiceAccess,
                                                .index = slot::kExitActions,
                                                .kind = SpecialKind::ExitAction}),
    };
    DeclareOtherVariables(forms);

    // The root is never shown. It has no links, so that each tab is a page without a parent.
    forms.Form(form::kRoot, str::kSetup, [&] {
        forms.Hidden(shared.exitActions);
        forms.Hidden(shared.setup.tuningPreset, TuningPreset::Normal, TuningPreset::Customized);
    });
    forms.Form(form::kFavourites, str::kFavouritesTab, [] {});
    AddMainTab(forms, shared);
    AddTuningTab(forms);
    AddAdvancedTab(forms, shared);
    AddMonitorTab(forms);
    AddBootTab(forms, shared);
    AddToolsTab(forms, shared);
    AddExitTab(forms, shared);
    return forms.Build();
}

}  // namespace ovani::board
