// The interface of the update driver that every firmware image carries. The flash utility starts the driver of the
// image that the user chose, lets it check that image, and has it write the ROM.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

/// The driver's own record; the flash utility reads it at these offsets.
struct FlashUpdateInfo {
    uint8_t reserved[25];
    /// Of the firmware that the driver came with, until a check has passed: then of the image checked.
    const char* versionMajor;
    const char* versionMinor;
    uint8_t reserved2[8];
    const char* date;
    uint8_t reserved3[4];
    /// The caller sets kFlashFlags before each call.
    uint32_t* flags;
    /// Counts down to 0 while the ROM is written.
    uint32_t* counter;
    const char* model;
    /// Why the last update failed.
    const char* errorText;
} __attribute__((packed));
static_assert(sizeof(FlashUpdateInfo) == 93);
static_assert(offsetof(FlashUpdateInfo, versionMajor) == 25);
static_assert(offsetof(FlashUpdateInfo, versionMinor) == 33);
static_assert(offsetof(FlashUpdateInfo, date) == 49);
static_assert(offsetof(FlashUpdateInfo, flags) == 61);
static_assert(offsetof(FlashUpdateInfo, counter) == 69);
static_assert(offsetof(FlashUpdateInfo, model) == 77);
static_assert(offsetof(FlashUpdateInfo, errorText) == 85);

/// The whole ROM, the board's settings kept.
inline constexpr uint32_t kFlashFlags = 0x40101;
/// The one mode of check and update.
inline constexpr uint64_t kFlashMode = 16;

struct FlashUpdateProtocol {
    static constexpr Guid kGuid = MakeGuid("87D4C966-0B3D-486B-8D53-E5D1C9D82E40");
    /// The firmware file that holds the driver in every image, as a PE32 section.
    static constexpr Guid kDriverFile = MakeGuid("97AF1D95-203C-42DE-8D6B-D13EB7E5A55A");

    using Progress = void (*)();

    uint64_t revision;
    FlashUpdateInfo* info;
    /// Checks the image as `Check` does, and only then writes it. 0 is success.
    uint32_t (*Update)(const void* image, Progress progress, uint64_t mode);
    /// 0 when the image is whole, signed, and made for this board.
    uint32_t (*Check)(const void* image, Progress progress, uint64_t mode);
};

}  // namespace ovani
