// The forms of the reference board, one file for each tab.
//
// To add a setting, give it a member at the end of the struct in its tab's file and a line in its form, and put its
// texts into board/strings/en-US.txt. The package, the setup data and the defaults of the first boot follow from that.
#pragma once

#include "board/forms/builder/formset_builder.h"
#include "include/variables/drive_security.h"
#include "include/variables/password_record.h"
#include "include/variables/setup.h"

namespace ovani::board {

BuiltFormset BuildMainFormset();

/// The vendor GUID of the variables that only the board reads.
inline constexpr Guid kBoardSettingsGuid = MakeGuid("5F8B2C47-D1E9-4A30-B6C4-81A7E03D5F92");

/// Declares such a variable.
template <typename Settings>
Settings& DeclareSettings(FormsetBuilder& forms, std::u16string name, std::optional<uint32_t> index = std::nullopt) {
    return forms.Declare<Settings>(
        {.name = std::move(name), .guid = kBoardSettingsGuid, .attributes = efi::kVariableNvBs, .index = index});
}

/// The variables that more than one tab uses.
struct SharedVariables {
    SetupVariable& setup;
    PasswordRecord& passwords;
    uint16_t& exitActions;
};

/// The special-control ids of the setup's exit actions.
enum class ExitActionId : uint16_t {
    SaveAndExit = 1,
    ExitWithoutSaving = 2,
    SaveValues = 3,
    LoadPreviousValues = 4,
    LoadOptimizedDefaults = 5,
    SaveUserDefaults = 6,
    RestoreUserDefaults = 7,
    SaveAndReset = 9,
    ResetWithoutSaving = 10,
    FlashUtility = 0x27,
};

/// Positions among those of the engine's variables whose changes do not count as the user's.
namespace slot {
inline constexpr uint32_t kLegacyGroupCount = 14;
inline constexpr uint32_t kExitActions = 17;
inline constexpr uint32_t kLanguageList = 19;
inline constexpr uint32_t kShellLauncher = 20;
inline constexpr uint32_t kHealthDriverCount = 26;
inline constexpr uint32_t kHealthControllerCount = 27;
inline constexpr uint32_t kResetMarker = 28;
inline constexpr uint32_t kSensorChoices = 29;
inline constexpr uint32_t kBoardStatus = 30;
}  // namespace slot

/// The sub-pages. The setup knows some by number: read-outs stand beside the DRAM timings, the default favourites lie
/// on the processor and boot pages, and the settings list of a profile leaves out the pages from kLegacyGroup on.
namespace page {
inline constexpr efi::FormId kDramTimings = 10409;
inline constexpr efi::FormId kProcessor = 10037;
inline constexpr efi::FormId kBootConfiguration = 10089;

inline constexpr efi::FormId kPowerLimits = 10100;
inline constexpr efi::FormId kTrustedComputing = 10101;
inline constexpr efi::FormId kStorage = 10102;
inline constexpr efi::FormId kOnboardDevices = 10103;
inline constexpr efi::FormId kSerialPort = 10104;
inline constexpr efi::FormId kPciExpress = 10105;
inline constexpr efi::FormId kUsb = 10106;
inline constexpr efi::FormId kPowerManagement = 10107;
inline constexpr efi::FormId kNetworkStack = 10108;
inline constexpr efi::FormId kCsm = 10109;
inline constexpr efi::FormId kSecureBoot = 10110;
inline constexpr efi::FormId kFanControl = 10111;
inline constexpr efi::FormId kFirstFan = 10112;  // one for each fan

inline constexpr efi::FormId kLegacyGroup = 10022;
inline constexpr efi::FormId kDriverHealth = 10023;
inline constexpr efi::FormId kControllerHealth = 10024;
inline constexpr efi::FormId kDriveSecurity = 10025;
inline constexpr efi::FormId kSecureBootKeys = 10026;
inline constexpr efi::FormId kSecurity = 10038;
inline constexpr efi::FormId kVariableStore = 10081;
}  // namespace page

void AddMainTab(FormsetBuilder& forms, SharedVariables& shared);
void AddTuningTab(FormsetBuilder& forms);
void AddAdvancedTab(FormsetBuilder& forms, SharedVariables& shared);
void AddMonitorTab(FormsetBuilder& forms);
void AddBootTab(FormsetBuilder& forms, SharedVariables& shared);
void AddToolsTab(FormsetBuilder& forms, SharedVariables& shared);
void AddExitTab(FormsetBuilder& forms, SharedVariables& shared);

/// A line across the page.
void AddSeparator(FormsetBuilder& forms);
/// A grayed row that tells a state.
void AddStatus(FormsetBuilder& forms, Field field, Caption caption, Options states);
void AddExitAction(FormsetBuilder& forms, SharedVariables& shared, ExitActionId action, Caption caption);

}  // namespace ovani::board
