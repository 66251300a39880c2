// `Setup`, the platform's main settings variable. The driver relies on the named fields and on the size; the reserved
// bytes are the board's to use.
#pragma once

#include "platform/uefi/runtime_services.h"

namespace ovani {

/// The vendor GUID of `Setup`, and of several smaller variables beside it.
inline constexpr Guid kSetupVariableGuid = MakeGuid("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9");

enum class FastBootUsb : uint8_t { All = 0, InputOnly = 1, Off = 2 };
enum class SataMode : uint8_t { Ahci = 0, Raid = 1 };
enum class CsmState : uint8_t { Auto = 0, Enabled = 1, Disabled = 2 };
enum class BootDeviceFilter : uint8_t { UefiAndLegacy = 0, LegacyOnly = 1, UefiOnly = 2 };
enum class OptionRomPolicy : uint8_t { Ignore = 4, Legacy = 5, Uefi = 6 };
enum class VideoRomPolicy : uint8_t { Uefi = 1, Legacy = 2 };
enum class TuningPreset : uint8_t { PowerSaving = 0, Normal = 1, Optimal = 2, Customized = 3 };

/// The bytes of the trusted-computing form. Most mirror the platform's TPM record.
struct TpmSettings {
    static constexpr size_t kBankCount = 5;  // SHA-1, SHA-256, SHA-384, SHA-512, SM3

    uint8_t enabled;
    uint8_t pendingOperation;
    uint8_t enabledStatus;
    uint8_t activeStatus;
    uint8_t supportOn;  // the user's switch
    uint8_t ownerStatus;
    uint8_t error;
    uint8_t commandInterface;
    uint8_t family;
    uint8_t missing;  // a discrete chip is selected and none answers
    uint8_t disabledByPlatform;
    uint8_t version2Found;
    uint8_t reserved1[4];
    uint8_t interfaceType;
    uint8_t reserved2[2];
    uint8_t activeBanks[kBankCount];
    uint8_t supportedBanks[kBankCount];
    uint8_t reserved3[2];
    uint8_t discreteChip;
};
static_assert(sizeof(TpmSettings) == 32);

struct OptionRomSettings {
    BootDeviceFilter bootDevices;
    OptionRomPolicy network;
    OptionRomPolicy storage;
    VideoRomPolicy video;
    OptionRomPolicy otherDevices;
};

struct SetupVariable {
    static constexpr char16_t kName[] = u"Setup";
    static constexpr Guid kGuid = kSetupVariableGuid;
    static constexpr uint32_t kAttributes = efi::kVariableNvBsRt;

    /// The value of `postNotice` that POST shows even when the platform reports no error.
    static constexpr uint8_t kNoticeNeedsAttention = 11;

    uint8_t reserved1[4];
    uint8_t fastBoot;
    FastBootUsb fastBootUsb;
    uint8_t reserved2[3];
    TpmSettings tpm;
    uint8_t reserved3[210];
    SataMode sataMode;
    uint8_t reserved4[112];
    uint8_t postNotice;
    uint8_t waitOnPostError;
    uint8_t reserved5[70];
    CsmState csmChoice;  // what the user chose
    CsmState csm;        // what is in force; never Auto
    uint8_t reserved6[4];
    OptionRomSettings optionRoms;
    uint8_t reserved7[3];
    uint8_t startInEasyMode;
    TuningPreset tuningPreset;
    uint8_t pageAnimationOff;
    uint8_t reserved8;
};
static_assert(sizeof(SetupVariable) == 454);
static_assert(offsetof(SetupVariable, fastBoot) == 4);
static_assert(offsetof(SetupVariable, tpm.enabled) == 9);
static_assert(offsetof(SetupVariable, tpm.supportOn) == 13);
static_assert(offsetof(SetupVariable, tpm.missing) == 18);
static_assert(offsetof(SetupVariable, tpm.interfaceType) == 25);
static_assert(offsetof(SetupVariable, tpm.activeBanks) == 28);
static_assert(offsetof(SetupVariable, tpm.discreteChip) == 40);
static_assert(offsetof(SetupVariable, sataMode) == 251);
static_assert(offsetof(SetupVariable, postNotice) == 364);
static_assert(offsetof(SetupVariable, csmChoice) == 436);
static_assert(offsetof(SetupVariable, optionRoms.network) == 443);
static_assert(offsetof(SetupVariable, startInEasyMode) == 450);

}  // namespace ovani
