// The state of the POST display. Its layout is fixed, since an outside setup UI may read and steer it.
#pragma once

#include <cstdint>

#include "include/variables/password_record.h"

namespace ovani {

/// Where the drawn logo lies, to be captured for the operating system.
enum class CaptureCounter : uint8_t { Off = 0, StartNewBox = 1, Extending = 2 };

#pragma pack(push, 1)
struct PostDisplayState {
    uint8_t reserved0[2];
    uint8_t signOnDone;
    uint8_t placementOverride;  // only an outside driver sets it
    uint8_t reserved4[12];
    uint32_t consoleReadiness;
    uint8_t reserved20[12];
    uint16_t overrideX;
    uint8_t captureCounter;  // 0 off, 1 the next rectangle starts a new box, above 1 each one extends it
    uint8_t reserved35;
    uint16_t overrideY;
    uint8_t reserved38[2];
    uint16_t overrideWidth;
    uint8_t reserved42[2];
    uint16_t overrideHeight;
    uint8_t reserved46[18];
    uint64_t captureLeft;
    uint64_t captureTop;
    uint64_t captureRight;
    uint64_t captureBottom;
};
#pragma pack(pop)
static_assert(sizeof(PostDisplayState) == 96 && offsetof(PostDisplayState, consoleReadiness) == 16 &&
              offsetof(PostDisplayState, overrideX) == 32 && offsetof(PostDisplayState, captureCounter) == 34 &&
              offsetof(PostDisplayState, overrideY) == 36 && offsetof(PostDisplayState, overrideWidth) == 40 &&
              offsetof(PostDisplayState, overrideHeight) == 44 && offsetof(PostDisplayState, captureLeft) == 64);

inline PostDisplayState& PostDisplay() {
    static PostDisplayState state{};
    return state;
}

/// While the logo screen shows: the quiet-boot byte that chose it. TextScreen once the text POST screen took over.
inline QuietBoot& LogoScreen() {
    static QuietBoot shown = QuietBoot::TextScreen;
    return shown;
}

}  // namespace ovani
