// Simple Text Input and Simple Text Input Ex: the keyboard.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

inline constexpr uint16_t kScanNull = 0x00;
inline constexpr uint16_t kScanUp = 0x01;
inline constexpr uint16_t kScanDown = 0x02;
inline constexpr uint16_t kScanRight = 0x03;
inline constexpr uint16_t kScanLeft = 0x04;
inline constexpr uint16_t kScanHome = 0x05;
inline constexpr uint16_t kScanEnd = 0x06;
inline constexpr uint16_t kScanInsert = 0x07;
inline constexpr uint16_t kScanDelete = 0x08;
inline constexpr uint16_t kScanPageUp = 0x09;
inline constexpr uint16_t kScanPageDown = 0x0A;
inline constexpr uint16_t kScanF1 = 0x0B;
inline constexpr uint16_t kScanF2 = 0x0C;
inline constexpr uint16_t kScanF3 = 0x0D;
inline constexpr uint16_t kScanF4 = 0x0E;
inline constexpr uint16_t kScanF5 = 0x0F;
inline constexpr uint16_t kScanF6 = 0x10;
inline constexpr uint16_t kScanF7 = 0x11;
inline constexpr uint16_t kScanF8 = 0x12;
inline constexpr uint16_t kScanF9 = 0x13;
inline constexpr uint16_t kScanF10 = 0x14;
inline constexpr uint16_t kScanF11 = 0x15;
inline constexpr uint16_t kScanF12 = 0x16;
inline constexpr uint16_t kScanEsc = 0x17;

inline constexpr char16_t kCharBackspace = 0x08;
inline constexpr char16_t kCharTab = 0x09;
inline constexpr char16_t kCharLineFeed = 0x0A;
inline constexpr char16_t kCharCarriageReturn = 0x0D;

inline constexpr uint32_t kShiftStateValid = 0x80000000;
inline constexpr uint32_t kRightShiftPressed = 0x01;
inline constexpr uint32_t kLeftShiftPressed = 0x02;
inline constexpr uint32_t kRightControlPressed = 0x04;
inline constexpr uint32_t kLeftControlPressed = 0x08;
inline constexpr uint32_t kRightAltPressed = 0x10;
inline constexpr uint32_t kLeftAltPressed = 0x20;
inline constexpr uint32_t kRightLogoPressed = 0x40;
inline constexpr uint32_t kLeftLogoPressed = 0x80;
inline constexpr uint32_t kMenuKeyPressed = 0x100;
inline constexpr uint32_t kSysReqPressed = 0x200;

inline constexpr uint8_t kToggleStateValid = 0x80;
inline constexpr uint8_t kKeyStateExposed = 0x40;
inline constexpr uint8_t kScrollLockActive = 0x01;
inline constexpr uint8_t kNumLockActive = 0x02;
inline constexpr uint8_t kCapsLockActive = 0x04;

struct InputKey {
    uint16_t scanCode;
    char16_t unicodeChar;
};

struct KeyData {
    InputKey key;
    uint32_t shiftState;
    uint8_t toggleState;
};
static_assert(sizeof(KeyData) == 12);

struct SimpleTextInputProtocol {
    static constexpr Guid kGuid = MakeGuid("387477C1-69C7-11D2-8E39-00A0C969723B");

    Status (*Reset)(SimpleTextInputProtocol* self, bool extendedVerification);
    Status (*ReadKeyStroke)(SimpleTextInputProtocol* self, InputKey* key);
    Event waitForKey;
};

using KeyNotify = Status (*)(KeyData* key);

struct SimpleTextInputExProtocol {
    static constexpr Guid kGuid = MakeGuid("DD9E7534-7762-4698-8C14-F58517A625AA");

    Status (*Reset)(SimpleTextInputExProtocol* self, bool extendedVerification);
    Status (*ReadKeyStrokeEx)(SimpleTextInputExProtocol* self, KeyData* key);
    Event waitForKeyEx;
    Status (*SetState)(SimpleTextInputExProtocol* self, uint8_t* toggleState);
    Status (*RegisterKeyNotify)(SimpleTextInputExProtocol* self, KeyData* key, KeyNotify notify, void** registration);
    Status (*UnregisterKeyNotify)(SimpleTextInputExProtocol* self, void* registration);
};

}  // namespace efi
