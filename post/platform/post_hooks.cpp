#include "post/platform/post_hooks.h"

#include <algorithm>
#include <string>
#include <utility>

#include "include/variables/board_item_control.h"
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
constexpr uint32_t kPromptColor = 0x989898;
constexpr int64_t kPromptLift = 60;
constexpr ScreenSize kPromptImageScreen{3840, 2160};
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

bool PromptShown() {
    const auto items = ReadVariableAs<BoardItemControl>(BoardItemControl::kName, BoardItemControl::kGuid);
    return !items || items->showPostPrompt != 0;
}

bool BelowPromptImageScreen() {
    const ScreenSize screen = CurrentScreenSize();
    return screen.width < kPromptImageScreen.width && screen.height < kPromptImageScreen.height;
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

}  // namespace ovani
