// The main tab: what the machine is, its language and clock, and the passwords.
#include "board/forms/board_forms.h"
#include "board/forms/pages/main_formset.h"
#include "board/strings/common.h"
#include "board/strings/main.h"
#include "include/engine_variable_index.h"
#include "include/main_formset.h"

namespace ovani::board {
namespace {

constexpr uint16_t kMinPasswordLength = 3;
// An empty user password removes the drive's protection, as its help says; the master password has no empty form.
constexpr uint16_t kMinDriveUserPasswordLength = 0;
constexpr uint16_t kMinDriveMasterPasswordLength = 1;

void AddInformation(FormsetBuilder& forms) {
    // A text has no callback, so this one fills them in when setup opens.
    forms.SuppressIf(Always(), [&] { forms.Action({}).Callback(CallbackId::Information); });
    forms.Subtitle(str::kFirmwareInformation);
    forms.Text({str::kMotherboard, str::kMotherboardHelp}, str::kMotherboardValue);
    forms.Text({str::kPlatformFirmware, str::kPlatformFirmwareHelp}, str::kPlatformFirmwareValue);
    forms.Text({str::kUefiRevision, str::kUefiRevisionHelp}, str::kUefiRevisionValue);
    AddSeparator(forms);
    forms.Subtitle(str::kSystemInformation);
    forms.Text({str::kProcessor, str::kProcessorHelp}, str::kProcessorValue);
    forms.Text({str::kProcessorSpeed, str::kProcessorSpeedHelp}, str::kProcessorSpeedValue);
    forms.Text({str::kTotalMemory, str::kTotalMemoryHelp}, str::kTotalMemoryValue);
    forms.Text({str::kMemorySpeed, str::kMemorySpeedHelp}, str::kMemorySpeedValue);
}

/// The setup fills in the options, from the list of the platform's languages.
void AddLanguage(FormsetBuilder& forms) {
    auto& language = forms.Declare<uint16_t>({.name = u"PlatformLang",
                                              .guid = efi::kGlobalVariableGuid,
                                              .attributes = efi::kVariableNvBsRt,
                                              .keeper = Keeper::Others,
                                              .index = var::kLanguage});
    auto& languages = forms.Declare<uint16_t>({.name = u"PlatformLangCodes",
                                               .guid = efi::kGlobalVariableGuid,
                                               .attributes = efi::kVariableBsRt,
                                               .keeper = Keeper::ReadOnly,
                                               .index = slot::kLanguageList,
                                               .kind = SpecialKind::Language});
    forms.Hidden(languages);
    forms.ForEach(languages, [&] {
        forms.OneOf(language, {str::kSystemLanguage, str::kSystemLanguageHelp}, kNoDefault, {{str::kLanguageName, 0}});
    });
}

void AddDrivePage(FormsetBuilder& forms, DriveSecurityStatus& drive) {
    const Options yesNo = {{str::kNo, 0}, {str::kYes, 1}};
    const Options installed = {{str::kNotInstalled, 0}, {str::kInstalled, 1}};
    forms.Text({str::kDriveWarning, str::kDriveWarningHelp});
    AddSeparator(forms);
    AddStatus(forms, drive.supported, {str::kDriveSupported, str::kDriveSupportedHelp}, yesNo);
    AddStatus(forms, drive.enabled, {str::kDriveEnabled, str::kDriveEnabledHelp}, yesNo);
    AddStatus(forms, drive.locked, {str::kDriveLocked, str::kDriveLockedHelp}, yesNo);
    AddStatus(forms, drive.frozen, {str::kDriveFrozen, str::kDriveFrozenHelp}, yesNo);
    AddStatus(forms, drive.userPasswordSet, {str::kDriveUserStatus, str::kDriveUserStatusHelp}, installed);
    AddStatus(forms, drive.masterPasswordSet, {str::kDriveMasterStatus, str::kDriveMasterStatusHelp}, installed);
    AddSeparator(forms);
    forms.GrayOutIf(Is(drive.frozen, 1), [&] {
        forms.Password(drive.userPassword, {str::kDriveUserPassword, str::kDriveUserPasswordHelp},
                       kMinDriveUserPasswordLength);
        forms.Password(drive.masterPassword, {str::kDriveMasterPassword, str::kDriveMasterPasswordHelp},
                       kMinDriveMasterPasswordLength);
    });
}

void AddSecurityPage(FormsetBuilder& forms, PasswordRecord& passwords) {
    forms.Password(passwords.administrator, {str::kAdministratorPassword, str::kAdministratorPasswordHelp},
                   kMinPasswordLength);
    forms.Password(passwords.user, {str::kUserPassword, str::kUserPasswordHelp}, kMinPasswordLength);

    auto& drive =
        forms.Declare<DriveSecurityStatus>({.index = var::kDriveSecurity, .kind = SpecialKind::DriveSecurity});
    forms.Hidden(drive.driveCount);
    forms.SuppressIf(Is(drive.driveCount, 0), [&] {
        AddSeparator(forms);
        forms.Subtitle(str::kDriveSecurity);
    });
    forms.ForEach(drive.driveCount, [&] {
        forms.SubPage(page::kDriveSecurity, {str::kDrivePasswords, str::kDrivePasswordsHelp},
                      [&] { AddDrivePage(forms, drive); });
    });
}

}  // namespace

void AddMainTab(FormsetBuilder& forms, SharedVariables& shared) {
    forms.Form(form::kMain, str::kMainTab, [&] {
        AddInformation(forms);
        AddSeparator(forms);
        AddLanguage(forms);
        forms.Date({str::kSystemDate, str::kSystemDateHelp});
        forms.Time({str::kSystemTime, str::kSystemTimeHelp});
        forms.SubPage(page::kSecurity, {str::kSecurity, str::kSecurityHelp},
                      [&] { AddSecurityPage(forms, shared.passwords); });
    });
}

}  // namespace ovani::board
