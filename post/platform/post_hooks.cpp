#include "post/platform/post_hooks.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "include/variables/board_item_control.h"
#include "include/variables/setup.h"
#include "platform/base/events.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/variables.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/simple_text_input.h"
#include "post/screen/logo.h"
#include "post/screen/post_screen.h"

namespace ovani {
namespace {

constexpr Guid kPlatformKeyHookGuid = MakeGuid("C7D5F90C-142D-4378-9CEA-50999C883913");
constexpr Guid kPlatformBootHookGuid = MakeGuid("A33319B5-8EE1-45E0-8C9F-809F5B0902CC");
constexpr Guid kPlatformResetRequestGuid = MakeGuid("6CECD5BB-28B5-479A-9532-699B9A0912DE");
constexpr uint16_t kExtendedCmosIndex = 0x72;
constexpr uint16_t kExtendedCmosData = 0x73;
constexpr uint8_t kCmosFlagRegister = 0x84;
constexpr uint8_t kCmosFlagBit = 0x02;
constexpr size_t kPromptBlanks = 50;
constexpr size_t kBmpHeaderSize = 54;

// The platform's protocols of these hooks: each is a table of calls, of which the positions below are used.
struct PlatformKeyHook {
    Status (*Reserved)(PlatformKeyHook* self, uint64_t argument);
    Status (*OnPostKeys)(PlatformKeyHook* self, uint64_t argument);
};

struct PlatformBootHook {
    Status (*BeforeImage)();
    Status (*AfterImage)();
};

struct PlatformResetRequest {
    uint8_t requested;
    efi::ResetType type;
};

constexpr Guid kAcpi20TableGuid = MakeGuid("8868E871-E4F1-11D3-BC22-0080C73C8881");
constexpr Guid kAcpi10TableGuid = MakeGuid("EB9D2D30-2D88-11D3-9A16-0090273FC14D");
constexpr Guid kSmbiosTableGuid = MakeGuid("EB9D2D31-2D88-11D3-9A16-0090273FC14D");
constexpr size_t kRsdpSize = 36;
constexpr size_t kSmbiosEntrySize = 31;
constexpr uint64_t kLegacyAlignment = 16;
constexpr uint8_t kLegacyMarker[] = {'I', 'F', 'E', '$', 0};
constexpr size_t kCsmSwitch = 437;
constexpr uint8_t kCsmOn = 1;

// The processor's registers that decide whether 0xE0000-0xFFFFF reads and writes DRAM.
constexpr uint32_t kSysCfgMsr = 0xC0010010;
constexpr uint64_t kSysCfgFixedDramBits = (uint64_t{1} << 18) | (uint64_t{1} << 19);
constexpr uint32_t kFixedRangeMtrrs[] = {0x26C, 0x26D, 0x26E, 0x26F};
constexpr uint64_t kFixedRangeReadWriteDram = 0x1818181818181818;

// The platform's copier into the legacy region; member 1 is the copy.
struct LegacyRegionCopy {
    static constexpr Guid kGuid = MakeGuid("01FA319E-C36C-4F19-9D9D-D0290DBEE928");
    Status (*Reserved)();
    Status (*Copy)(const void* data, uint64_t alignment, uint64_t size, void** address);
};

// Where the copy of the ACPI entry point was placed.
void* legacyRsdpCopy = nullptr;

bool IsAmdProcessor(Hardware& hardware) {
    const CpuidResult vendor = hardware.Cpuid(0);
    return vendor.ebx == 0x68747541 && vendor.edx == 0x69746E65 && vendor.ecx == 0x444D4163;  // "AuthenticAMD"
}

// Runs `change` while the fixed ranges of the legacy region read and write DRAM.
template <typename Change>
void WithLegacyRegionWritable(Hardware& hardware, Change change) {
    const uint64_t sysCfg = hardware.ReadMsr(kSysCfgMsr);
    uint64_t saved[std::size(kFixedRangeMtrrs)];
    hardware.WriteMsr(kSysCfgMsr, sysCfg | kSysCfgFixedDramBits);
    for (size_t i = 0; i < std::size(kFixedRangeMtrrs); ++i) {
        saved[i] = hardware.ReadMsr(kFixedRangeMtrrs[i]);
        hardware.WriteMsr(kFixedRangeMtrrs[i], kFixedRangeReadWriteDram);
    }
    hardware.WriteMsr(kSysCfgMsr, sysCfg);
    change();
    hardware.WriteMsr(kSysCfgMsr, sysCfg | kSysCfgFixedDramBits);
    for (size_t i = 0; i < std::size(kFixedRangeMtrrs); ++i) hardware.WriteMsr(kFixedRangeMtrrs[i], saved[i]);
    hardware.WriteMsr(kSysCfgMsr, sysCfg);
}

bool PromptShown() {
    const auto items = ReadVariableAs<BoardItemControl>(BoardItemControl::kName, BoardItemControl::kGuid);
    return !items || items->showPostPrompt != 0;
}

bool consoleReadySignalled = false;
Event consoleInputArrives;

void SignalConsoleReadyOnce() {
    if (std::exchange(consoleReadySignalled, true)) return;
    SignalEventGroup(kConsoleReadyGroup);
}

}  // namespace

void HidePostPromptText() {
    if (!BelowPromptImageScreen() || PromptShown()) return;
    const std::u16string blanks(kPromptBlanks, u' ');
    PostStringImageShow(blanks.c_str(), 0, kPromptLift, static_cast<uint32_t>(Placement::BottomCentre), kPromptColor,
                        0);
}

void HidePostPromptImage() {
    if (BelowPromptImageScreen() || PromptShown()) return;
    std::optional<Bytes> image = ReadFvFile(kPromptImageFile);
    if (!image || image->size() <= kBmpHeaderSize) return;
    std::fill(image->begin() + kBmpHeaderSize, image->end(), 0);
    FullLogoMode() = false;
    StartCapture();
    static_cast<void>(DrawImage(*image, static_cast<uint32_t>(Placement::BottomCentre), 0, 0, false));
    StopCapture();
}

void ResetIfRequested() {
    auto* request = static_cast<PlatformResetRequest*>(LocateProtocol(kPlatformResetRequestGuid));
    if (!request || !request->requested) return;
    request->requested = 0;
    Runtime().ResetSystem(request->type, Status::Success, 0, nullptr);
}

void SignalConsoleReadyGroup() {
    if (System().conIn) return SignalConsoleReadyOnce();
    if (consoleInputArrives) return;
    consoleInputArrives = Event::OnProtocol(efi::SimpleTextInputProtocol::kGuid, SignalConsoleReadyOnce);
}

void CallPlatformKeyHook() {
    if (auto* platform = static_cast<PlatformKeyHook*>(LocateProtocol(kPlatformKeyHookGuid))) {
        platform->OnPostKeys(platform, 0);
    }
}

void CallPlatformBootHook() {
    if (auto* platform = static_cast<PlatformBootHook*>(LocateProtocol(kPlatformBootHookGuid))) {
        platform->BeforeImage();
    }
}

void CallPlatformBootReturnHook() {
    if (auto* platform = static_cast<PlatformBootHook*>(LocateProtocol(kPlatformBootHookGuid))) {
        platform->AfterImage();
    }
}

void ClearCmosFlagBeforeReset() {
    Hardware& hardware = GetHardware();
    hardware.WritePort8(kExtendedCmosIndex, kCmosFlagRegister);
    const uint8_t value = hardware.ReadPort8(kExtendedCmosData);
    hardware.WritePort8(kExtendedCmosIndex, kCmosFlagRegister);
    hardware.WritePort8(kExtendedCmosData, value & ~kCmosFlagBit);
}

Status CopyTablesToLegacyRegion() {
    const void* rsdp = FindConfigurationTable(kAcpi20TableGuid);
    if (!rsdp) rsdp = FindConfigurationTable(kAcpi10TableGuid);
    if (!rsdp) return Status::NotFound;
    auto* region = LocateProtocol<LegacyRegionCopy>();
    if (!region) return Status::NotFound;
    if (ReadVariable(u"Exitflag", LegacyRegionCopy::kGuid)) return Status::Success;
    void* address = nullptr;
    RETURN_IF_FAILED(region->Copy(rsdp, kLegacyAlignment, kRsdpSize, &address));
    legacyRsdpCopy = address;
    RETURN_IF_FAILED(region->Copy(kLegacyMarker, kLegacyAlignment, sizeof(kLegacyMarker), &address));
    if (const void* smbios = FindConfigurationTable(kSmbiosTableGuid)) {
        RETURN_IF_FAILED(region->Copy(smbios, kLegacyAlignment, kSmbiosEntrySize, &address));
    }
    return Status::Success;
}

void ClearLegacyRegion() {
    if (!legacyRsdpCopy) return;
    const std::optional<Bytes> setup = ReadVariable(u"Setup", kSetupVariableGuid);
    if (!setup || setup->size() <= kCsmSwitch || (*setup)[kCsmSwitch] != kCsmOn) return;
    void* copy = std::exchange(legacyRsdpCopy, nullptr);
    // Only what this driver placed there: the copy is an entry point of known size.
    const auto wipe = [copy] { std::memset(copy, 0, kRsdpSize); };
    Hardware& hardware = GetHardware();
    if (IsAmdProcessor(hardware)) {
        WithLegacyRegionWritable(hardware, wipe);
    } else {
        wipe();
    }
}

}  // namespace ovani
