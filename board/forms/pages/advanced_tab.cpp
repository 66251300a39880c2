// The advanced tab: the processor's features, the devices on the board, and the pages of other drivers.
#include "board/forms/board_forms.h"
#include "board/forms/pages/main_formset.h"
#include "board/strings/advanced.h"
#include "board/strings/common.h"
#include "include/engine_variable_index.h"
#include "include/main_formset.h"
#include "include/variables/dynamic_page_count.h"
#include "include/variables/led.h"
#include "include/variables/network_stack.h"

namespace ovani::board {
namespace {

constexpr int kAuto = 0;

struct PlatformSettings {
    uint8_t virtualization;
    uint8_t iommu;
    uint8_t multithreading;
    uint8_t activeCores;
    uint8_t idleStates;
    uint8_t smartCheck;
    uint8_t sataPorts[6];
    uint8_t audio;
    uint8_t frontPanel;
    uint8_t lan;
    uint8_t serialPort;
    uint16_t serialAddress;
    uint8_t serialInterrupt;
    uint8_t above4G;
    uint8_t resizableBar;
    uint8_t slotSpeed;
    uint8_t displayOrder[3];
    uint8_t legacyUsb;
    uint8_t xhciHandOff;
    uint8_t usbStorage;
    uint8_t afterPowerLoss;
    uint8_t deepStandby;
    uint8_t wakeOnLan;
    uint8_t wakeOnAlarm;
    uint8_t alarmHour;
    uint8_t alarmMinute;
    char16_t hostName[16];
};

void AddProcessor(FormsetBuilder& forms, PlatformSettings& platform) {
    forms.Checkbox(platform.virtualization, {str::kVirtualization, str::kVirtualizationHelp}, true).ResetRequired();
    forms.GrayOutIf(Is(platform.virtualization, 0), [&] {
        forms.Checkbox(platform.iommu, {str::kIommu, str::kIommuHelp}, true).ResetRequired();
    });
    forms.Checkbox(platform.multithreading, {str::kMultithreading, str::kMultithreadingHelp}, true).ResetRequired();
    forms
        .OneOf(platform.activeCores, {str::kActiveCores, str::kActiveCoresHelp}, 0,
               {{str::kAllCores, 0}, {str::kTwoCores, 2}, {str::kFourCores, 4}, {str::kSixCores, 6}})
        .ResetRequired();
    forms.Checkbox(platform.idleStates, {str::kIdleStates, str::kIdleStatesHelp}, true).ResetRequired();
}

void AddTrustedComputing(FormsetBuilder& forms, TpmSettings& tpm) {
    forms.Checkbox(tpm.supportOn, {str::kTpmSupport, str::kTpmSupportHelp}, false).ResetRequired();
    forms.SuppressIf(Is(tpm.supportOn, 0), [&] {
        forms
            .OneOf(tpm.discreteChip, {str::kTpmDevice, str::kTpmDeviceHelp}, 0,
                   {{str::kFirmwareTpm, 0}, {str::kDiscreteTpm, 1}})
            .ResetRequired();
    });
}

void AddStorage(FormsetBuilder& forms, PlatformSettings& platform, SetupVariable& setup) {
    forms
        .OneOf(setup.sataMode, {str::kSataMode, str::kSataModeHelp}, SataMode::Ahci,
               {{str::kAhci, SataMode::Ahci}, {str::kRaid, SataMode::Raid}})
        .ResetRequired();
    forms.Checkbox(platform.smartCheck, {str::kSmartCheck, str::kSmartCheckHelp}, true);
    AddSeparator(forms);
    const StringId ports[] = {str::kSataPort1, str::kSataPort2, str::kSataPort3,
                              str::kSataPort4, str::kSataPort5, str::kSataPort6};
    for (size_t i = 0; i < std::size(ports); ++i)
        forms.Checkbox(platform.sataPorts[i], {ports[i], str::kSataPortHelp}, true).ResetRequired();
}

void AddSerialPort(FormsetBuilder& forms, PlatformSettings& platform) {
    forms.Checkbox(platform.serialPort, {str::kSerialPort, str::kSerialPortHelp}, true).ResetRequired();
    forms.GrayOutIf(Is(platform.serialPort, 0), [&] {
        forms
            .Numeric(platform.serialAddress, {str::kSerialAddress, str::kSerialAddressHelp}, 0x3F8,
                     {.minimum = 0x100, .maximum = 0xFF8, .step = 8, .hexadecimal = true})
            .ResetRequired();
        forms
            .OneOf(platform.serialInterrupt, {str::kSerialInterrupt, str::kSerialInterruptHelp}, 4,
                   {{str::kIrq3, 3}, {str::kIrq4, 4}})
            .ResetRequired();
    });
}

void AddOnboardDevices(FormsetBuilder& forms, PlatformSettings& platform) {
    forms.Checkbox(platform.audio, {str::kAudio, str::kAudioHelp}, true).ResetRequired();
    forms.SuppressIf(Is(platform.audio, 0), [&] {
        forms.OneOf(platform.frontPanel, {str::kFrontPanel, str::kFrontPanelHelp}, 0,
                    {{str::kHdAudio, 0}, {str::kAc97, 1}});
    });
    forms.Checkbox(platform.lan, {str::kLan, str::kLanHelp}, true).ResetRequired();

    auto& led = forms.Declare<SetupLedData>({.route = Route::ConfigAccess});
    forms.Checkbox(led.mode, {str::kLighting, str::kLightingHelp}, true).Callback(CallbackId::Lighting);
    // Follows the checkbox above, and holds what it does.
    forms.Hidden(led.modeCopy, 1, /*maximum=*/1);
    forms.SubPage(page::kSerialPort, {str::kSerialConfiguration, str::kSerialConfigurationHelp},
                  [&] { AddSerialPort(forms, platform); });
}

void AddPciExpress(FormsetBuilder& forms, PlatformSettings& platform) {
    forms
        .OneOf(platform.slotSpeed, {str::kSlotSpeed, str::kSlotSpeedHelp}, kAuto,
               {{str::kAuto, kAuto}, {str::kGen1, 1}, {str::kGen2, 2}, {str::kGen3, 3}, {str::kGen4, 4}})
        .ResetRequired();
    forms.Checkbox(platform.above4G, {str::kAbove4G, str::kAbove4GHelp}, true).ResetRequired();
    forms.SuppressIf(Is(platform.above4G, 0), [&] {
        forms.Checkbox(platform.resizableBar, {str::kResizableBar, str::kResizableBarHelp}, false).ResetRequired();
    });
    forms
        .OrderedList(platform.displayOrder, {str::kDisplayOrder, str::kDisplayOrderHelp},
                     {{str::kSlotX16, 1}, {str::kSlotX4, 2}, {str::kIntegrated, 3}})
        .ResetRequired();
}

void AddUsb(FormsetBuilder& forms, PlatformSettings& platform) {
    forms.Checkbox(platform.legacyUsb, {str::kLegacyUsb, str::kLegacyUsbHelp}, true).ResetRequired();
    forms.Checkbox(platform.xhciHandOff, {str::kXhciHandOff, str::kXhciHandOffHelp}, true).ResetRequired();
    forms.Checkbox(platform.usbStorage, {str::kUsbStorage, str::kUsbStorageHelp}, true).ResetRequired();
}

void AddPowerManagement(FormsetBuilder& forms, PlatformSettings& platform) {
    forms.OneOf(platform.afterPowerLoss, {str::kAfterPowerLoss, str::kAfterPowerLossHelp}, 0,
                {{str::kStayOff, 0}, {str::kPowerOn, 1}, {str::kLastState, 2}});
    forms.Checkbox(platform.deepStandby, {str::kDeepStandby, str::kDeepStandbyHelp}, false);
    forms.GrayOutIf(Is(platform.deepStandby, 1), [&] {
        forms.Checkbox(platform.wakeOnLan, {str::kWakeOnLan, str::kWakeOnLanHelp}, false);
        forms.Checkbox(platform.wakeOnAlarm, {str::kWakeOnAlarm, str::kWakeOnAlarmHelp}, false);
    });
    forms.SuppressIf(Either(Is(platform.deepStandby, 1), Is(platform.wakeOnAlarm, 0)), [&] {
        forms.Numeric(platform.alarmHour, {str::kAlarmHour, str::kAlarmHourHelp}, 7, {0, 23});
        forms.Numeric(platform.alarmMinute, {str::kAlarmMinute, str::kAlarmMinuteHelp}, 0, {0, 59});
    });
}

void AddNetworkStack(FormsetBuilder& forms, PlatformSettings& platform) {
    auto& network = forms.Declare<NetworkStackVariable>();
    forms.Checkbox(network.enabled, {str::kNetworkStack, str::kNetworkStackHelp}, true).ResetRequired();
    forms.SuppressIf(Is(network.enabled, 0), [&] {
        forms.Checkbox(network.ipv4Pxe, {str::kIpv4Pxe, str::kIpv4PxeHelp}, false).ResetRequired();
        forms.Checkbox(network.ipv6Pxe, {str::kIpv6Pxe, str::kIpv6PxeHelp}, false).ResetRequired();
        forms.Numeric(network.pxeWaitSeconds, {str::kPxeWait, str::kPxeWaitHelp}, 0, {0, 5});
        forms.String(platform.hostName, {str::kHostName, str::kHostNameHelp}, str::kDefaultHostName, u"orbit");
    });
}

void AddDriverHealth(FormsetBuilder& forms) {
    auto& drivers = forms.Declare<HealthDriverCount>(
        {.keeper = Keeper::ReadOnly, .index = slot::kHealthDriverCount, .kind = SpecialKind::DriverHealth});
    auto& controllers = forms.Declare<uint16_t>({.name = u"DrvHealthCtrlCnt",
                                                 .guid = MakeGuid("58279C2D-FB19-466E-B42E-CD437016DC25"),
                                                 .attributes = efi::kVariableBootServiceAccess,
                                                 .keeper = Keeper::ReadOnly,
                                                 .index = slot::kHealthControllerCount,
                                                 .kind = SpecialKind::ControllerHealth});
    forms.Hidden(drivers.count).Callback(CallbackId::HealthDrivers);
    forms.SuppressIf(IsNot(drivers.count, 0), [&] { forms.Text({str::kNoHealthDrivers}); });
    forms.ForEach(drivers.count, [&] {
        forms.SubPage(page::kControllerHealth, {str::kControllers, str::kControllersHelp}, [&] {
            forms.Hidden(controllers);
            forms.ForEach(controllers, [&] { forms.Link({str::kController, str::kControllerHelp}); });
        });
    });
}

/// One link for each form set that another driver has published.
void AddOtherDrivers(FormsetBuilder& forms) {
    auto& pages = forms.Declare<DynamicPageCount>(
        {.keeper = Keeper::Others, .index = var::kDynamicPageCount, .kind = SpecialKind::RuntimeFormsets});
    const Field count(&pages.count, sizeof(uint16_t));
    forms.Hidden(count);
    forms.SuppressIf(Is(count, 0), [&] { AddSeparator(forms); });
    forms.ForEach(count, [&] { forms.Link({str::kDriverSettings, str::kDriverSettingsHelp}); });
}

}  // namespace

void AddAdvancedTab(FormsetBuilder& forms, SharedVariables& shared) {
    auto& platform = DeclareSettings<PlatformSettings>(forms, u"PlatformSettings");
    forms.Form(form::kAdvanced, str::kAdvancedTab, [&] {
        forms.SubPage(page::kProcessor, {str::kCpuConfiguration, str::kCpuConfigurationHelp},
                      [&] { AddProcessor(forms, platform); });
        forms.SubPage(page::kTrustedComputing, {str::kTrustedComputing, str::kTrustedComputingHelp},
                      [&] { AddTrustedComputing(forms, shared.setup.tpm); });
        forms.SubPage(page::kStorage, {str::kStorageConfiguration, str::kStorageConfigurationHelp},
                      [&] { AddStorage(forms, platform, shared.setup); });
        forms.SubPage(page::kOnboardDevices, {str::kOnboardDevices, str::kOnboardDevicesHelp},
                      [&] { AddOnboardDevices(forms, platform); });
        forms.SubPage(page::kPciExpress, {str::kPciExpress, str::kPciExpressHelp},
                      [&] { AddPciExpress(forms, platform); });
        forms.SubPage(page::kUsb, {str::kUsbConfiguration, str::kUsbConfigurationHelp},
                      [&] { AddUsb(forms, platform); });
        forms.SubPage(page::kPowerManagement, {str::kPowerManagement, str::kPowerManagementHelp},
                      [&] { AddPowerManagement(forms, platform); });
        forms.SubPage(page::kNetworkStack, {str::kNetworkConfiguration, str::kNetworkConfigurationHelp},
                      [&] { AddNetworkStack(forms, platform); });
        forms.SubPage(page::kDriverHealth, {str::kDriverHealth, str::kDriverHealthHelp},
                      [&] { AddDriverHealth(forms); });
        AddOtherDrivers(forms);
    });
}

}  // namespace ovani::board
