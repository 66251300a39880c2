// The boot tab: how the machine starts, and from what. The setup fills the lists from the load options.
#include "board/forms/pages/main_formset.h"
#include "board/strings/boot.h"
#include "board/strings/common.h"
#include "include/engine_variable_index.h"
#include "include/main_formset.h"
#include "include/variables/secure_boot.h"

namespace ovani::board {
namespace {

constexpr Guid kLegacyOrderGuid = MakeGuid("A56074DB-65FE-45F7-BD21-2D2BDD8E9652");
constexpr uint16_t kTimeoutSeconds = 3;

struct BootSettings {
    uint8_t numLock;
};

/// A count that the boot manager keeps, and for which a list is expanded.
uint16_t& DeclareCount(FormsetBuilder& forms, std::u16string name, const Guid& guid, uint32_t index, SpecialKind kind) {
    auto& count = forms.Declare<uint16_t>({.name = std::move(name),
                                           .guid = guid,
                                           .attributes = efi::kVariableBootServiceAccess,
                                           .keeper = Keeper::Others,
                                           .index = index,
                                           .kind = kind});
    forms.Hidden(count);
    return count;
}

/// One row for each place of an order. Its one option is the pattern for those that the setup puts there.
void AddOrder(FormsetBuilder& forms, uint16_t& count, std::u16string name, const Guid& guid, uint32_t index,
              Caption caption) {
    auto& order = forms.Declare<uint16_t>({.name = std::move(name),
                                           .guid = guid,
                                           .attributes = efi::kVariableNvBsRt,
                                           .keeper = Keeper::Others,
                                           .index = index});
    forms.ForEach(count, [&] { forms.OneOf(order, caption, kNoDefault, {{str::kDisabled, 0}}); });
}

void AddBootConfiguration(FormsetBuilder& forms, SharedVariables& shared) {
    SetupVariable& setup = shared.setup;
    auto& boot = DeclareSettings<BootSettings>(forms, u"BootSettings");
    auto& timeout = forms.Declare<uint16_t>({.name = u"Timeout",
                                             .guid = efi::kGlobalVariableGuid,
                                             .attributes = efi::kVariableNvBsRt,
                                             .index = var::kBootTimeout});

    forms.Checkbox(setup.fastBoot, {str::kFastBoot, str::kFastBootHelp}, false);
    forms.SuppressIf(Is(setup.fastBoot, 0), [&] {
        forms.OneOf(setup.fastBootUsb, {str::kFastBootUsb, str::kFastBootUsbHelp}, FastBootUsb::InputOnly,
                    {{str::kAllDevices, FastBootUsb::All},
                     {str::kInputOnly, FastBootUsb::InputOnly},
                     {str::kDisabled, FastBootUsb::Off}});
    });
    forms.OneOf(shared.passwords.quietBoot, {str::kBootLogo, str::kBootLogoHelp}, QuietBoot::Logo,
                {{str::kAuto, QuietBoot::Logo},
                 {str::kFullScreen, QuietBoot::FullScreenLogo},
                 {str::kDisabled, QuietBoot::TextScreen}});
    forms.Numeric(timeout, {str::kPostDelay, str::kPostDelayHelp}, kTimeoutSeconds, {0, 60});
    forms.Checkbox(boot.numLock, {str::kNumLock, str::kNumLockHelp}, true);
    forms.Checkbox(setup.waitOnPostError, {str::kWaitOnError, str::kWaitOnErrorHelp}, true);
    forms.OneOf(setup.startInEasyMode, {str::kSetupMode, str::kSetupModeHelp}, 1,
                {{str::kAdvancedMode, 0}, {str::kEasyMode, 1}});
    forms.OneOf(setup.pageAnimationOff, {str::kAnimation, str::kAnimationHelp}, 0,
                {{str::kEnabled, 0}, {str::kDisabled, 1}});
}

void AddCsm(FormsetBuilder& forms, SetupVariable& setup) {
    // The driver works this out from the choice at each save.
    setup.csm = CsmState::Disabled;
    forms
        .OneOf(setup.csmChoice, {str::kLaunchCsm, str::kLaunchCsmHelp}, CsmState::Disabled,
               {{str::kAuto, CsmState::Auto}, {str::kEnabled, CsmState::Enabled}, {str::kDisabled, CsmState::Disabled}})
        .ResetRequired();

    OptionRomSettings& roms = setup.optionRoms;
    const Options policies = {{str::kIgnoreRom, OptionRomPolicy::Ignore},
                              {str::kLegacyOnly, OptionRomPolicy::Legacy},
                              {str::kUefiOnly, OptionRomPolicy::Uefi}};
    forms.SuppressIf(IsNot(setup.csmChoice, CsmState::Enabled), [&] {
        forms
            .OneOf(roms.bootDevices, {str::kBootDevices, str::kBootDevicesHelp}, BootDeviceFilter::UefiAndLegacy,
                   {{str::kUefiAndLegacy, BootDeviceFilter::UefiAndLegacy},
                    {str::kLegacyOnly, BootDeviceFilter::LegacyOnly},
                    {str::kUefiOnly, BootDeviceFilter::UefiOnly}})
            .ResetRequired();
        forms.OneOf(roms.network, {str::kNetworkRoms, str::kNetworkRomsHelp}, OptionRomPolicy::Legacy, policies)
            .ResetRequired();
        forms.OneOf(roms.storage, {str::kStorageRoms, str::kStorageRomsHelp}, OptionRomPolicy::Legacy, policies)
            .ResetRequired();
        forms
            .OneOf(roms.video, {str::kVideoRoms, str::kVideoRomsHelp}, VideoRomPolicy::Legacy,
                   {{str::kLegacyOnly, VideoRomPolicy::Legacy}, {str::kUefiOnly, VideoRomPolicy::Uefi}})
            .ResetRequired();
        forms.OneOf(roms.otherDevices, {str::kOtherRoms, str::kOtherRomsHelp}, OptionRomPolicy::Legacy, policies)
            .ResetRequired();
    });
}

void AddKeyDatabases(FormsetBuilder& forms) {
    auto& keys = forms.Declare<SecureVarPresent>({.keeper = Keeper::ReadOnly, .route = Route::ConfigAccess});
    const Options states = {{str::kNoKeys, KeyDatabaseState::Absent},
                            {str::kCustomKeys, KeyDatabaseState::Present},
                            {str::kFactoryKeys, KeyDatabaseState::Default},
                            {str::kExtendedKeys, KeyDatabaseState::ContainsDefault},
                            {str::kTestKeys, KeyDatabaseState::TestKey}};
    const Caption captions[SecureVarPresent::kDatabaseCount] = {
        {str::kPlatformKey, str::kPlatformKeyHelp},
        {str::kExchangeKeys, str::kExchangeKeysHelp},
        {str::kAuthorizedSignatures, str::kAuthorizedSignaturesHelp},
        {str::kRecoverySignatures, str::kRecoverySignaturesHelp},
        {str::kTimeStampSignatures, str::kTimeStampSignaturesHelp},
        {str::kForbiddenSignatures, str::kForbiddenSignaturesHelp},
    };
    // The variable has them in the opposite order.
    for (size_t i = 0; i < std::size(captions); ++i)
        AddStatus(forms, keys.databases[std::size(captions) - 1 - i], captions[i], states);
}

void AddSecureBoot(FormsetBuilder& forms) {
    auto& state = forms.Declare<uint8_t>({.name = u"SecureBoot",
                                          .guid = efi::kGlobalVariableGuid,
                                          .attributes = efi::kVariableBsRt,
                                          .keeper = Keeper::ReadOnly,
                                          .route = Route::ConfigAccess});
    auto& choice = forms.Declare<SecureBootSetup>();
    AddStatus(forms, state, {str::kSecureBootState, str::kSecureBootStateHelp},
              {{str::kNotEnforced, 0}, {str::kEnforced, 1}});
    forms.Checkbox(choice.enabled, {str::kSecureBootControl, str::kSecureBootControlHelp}, false).ResetRequired();
    forms.SubPage(page::kSecureBootKeys, {str::kKeyDatabases, str::kKeyDatabasesHelp}, [&] { AddKeyDatabases(forms); });
}

void AddPriorities(FormsetBuilder& forms) {
    const Caption bootOption{str::kBootOption, str::kBootOptionHelp};
    forms.Subtitle(str::kBootPriorities);
    auto& options = DeclareCount(forms, u"BootManager", MakeGuid("B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"),
                                 var::kBootOptionCount, SpecialKind::BootNow);
    AddOrder(forms, options, u"BootOrder", efi::kGlobalVariableGuid, var::kBootOrder, bootOption);

    auto& groups =
        DeclareCount(forms, u"LegacyDev", kLegacyOrderGuid, slot::kLegacyGroupCount, SpecialKind::LegacyGroup);
    forms.ForEach(groups, [&] {
        forms.SubPage(page::kLegacyGroup, {str::kLegacyPriorities, str::kLegacyPrioritiesHelp}, [&] {
            auto& devices =
                DeclareCount(forms, u"LegacyGroup", kLegacyOrderGuid, var::kBootOverride, SpecialKind::LegacyGroup);
            AddOrder(forms, devices, u"LegacyDevOrder", kLegacyOrderGuid, var::kLegacyDevOrder, bootOption);
        });
    });

    auto& drivers = DeclareCount(forms, u"DriverManager", MakeGuid("C0B4FB05-15E5-4588-9FE9-B3D39C067715"),
                                 var::kDriverOptionCount, SpecialKind::DriverOrder);
    forms.SuppressIf(Is(drivers, 0), [&] { forms.Subtitle(str::kDriverPriorities); });
    AddOrder(forms, drivers, u"DriverOrder", efi::kGlobalVariableGuid, var::kDriverOrder,
             {str::kDriverOption, str::kDriverOptionHelp});
}

void AddBootOverride(FormsetBuilder& forms) {
    forms.Subtitle(str::kBootOverride);
    auto& entries = DeclareCount(forms, u"BootNowCount", MakeGuid("052E6EB0-F240-42C5-8309-45874545C6B4"),
                                 var::kBootEntryCount, SpecialKind::BootNow);
    forms.ForEach(entries, [&] { forms.Link({str::kBootNow, str::kBootNowHelp}); });
}

}  // namespace

void AddBootTab(FormsetBuilder& forms, SharedVariables& shared) {
    forms.Form(form::kBoot, str::kBootTab, [&] {
        forms.SubPage(page::kBootConfiguration, {str::kBootConfiguration, str::kBootConfigurationHelp},
                      [&] { AddBootConfiguration(forms, shared); });
        forms.SubPage(page::kCsm, {str::kCsm, str::kCsmHelp}, [&] { AddCsm(forms, shared.setup); });
        forms.SubPage(page::kSecureBoot, {str::kSecureBoot, str::kSecureBootHelp}, [&] { AddSecureBoot(forms); });
        AddSeparator(forms);
        AddPriorities(forms);
        AddSeparator(forms);
        AddBootOverride(forms);
    });
}

}  // namespace ovani::board
