// `SIBoardItemControl`: the switches with which a system integrator takes features out of POST and setup.
#pragma once

#include "platform/uefi/runtime_services.h"

namespace ovani {

struct BoardItemControl {
    static constexpr char16_t kName[] = u"SIBoardItemControl";
    static constexpr Guid kGuid = MakeGuid("0024FD50-3BC1-436C-BDDD-2C92515C1285");
    static constexpr uint32_t kAttributes = efi::kVariableNvBsRt;

    uint8_t reserved1;
    uint8_t bootMenuKey;  // F8 opens the boot menu from the easy mode page
    uint8_t reserved2[5];
    uint8_t showPostPrompt;
    uint8_t reserved3;
    uint8_t hideMakerLogo;
    uint8_t reserved4[11];
    uint8_t driveMasterPassword;  // 1: the drive security page offers the master password
    uint8_t reserved5[2];
    uint8_t internetUpdate;
    uint8_t reserved6[4];
};
static_assert(sizeof(BoardItemControl) == 29);
static_assert(offsetof(BoardItemControl, showPostPrompt) == 7);
static_assert(offsetof(BoardItemControl, hideMakerLogo) == 9);
static_assert(offsetof(BoardItemControl, driveMasterPassword) == 21);
static_assert(offsetof(BoardItemControl, internetUpdate) == 24);

}  // namespace ovani
