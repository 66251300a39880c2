// The board's half of a user profile: which settings a ".CMO" file holds and in which layout, and for which board,
// processor family and arrangement of settings it was written. The setup's profile page browses the USB drives, reads
// and writes the files, and hands their bytes to this service, which the tools tab passes to it.
#pragma once

#include <string>

#include "platform/base/bytes.h"
#include "platform/uefi/types.h"

namespace ovani::board {

/// The start of a profile file. All numbers are little-endian.
struct ProfileHeader {
    static constexpr char kMagic[8] = {'O', 'V', 'P', 'R', 'O', 'F', 'I', 'L'};
    static constexpr uint16_t kFormat = 1;

    char magic[8];
    uint16_t format;
    uint16_t settingCount;
    /// CPUID leaf 1's family, the extended family added.
    uint32_t processorFamily;
    /// The board model of the firmware that wrote it, ASCII filled up with zeros.
    char model[40];
    /// CRC-32 over the names, GUIDs and sizes of the settings in their order: changes when a firmware arranges its
    /// settings otherwise.
    uint32_t layout;
    /// The bytes after the header, and their CRC-32.
    uint32_t bodySize;
    uint32_t bodyChecksum;
} __attribute__((packed));
static_assert(sizeof(ProfileHeader) == 68 && offsetof(ProfileHeader, model) == 16 &&
              offsetof(ProfileHeader, layout) == 56);

/// Each setting in the body: this record, the name in UTF-16 without a terminator, then the value.
struct ProfileSettingHeader {
    Guid guid;
    uint16_t nameLength;  // characters
    uint16_t reserved;
    uint32_t size;
} __attribute__((packed));
static_assert(sizeof(ProfileSettingHeader) == 24);

/// The results that the setup's page tells apart.
enum class ProfileResult : int64_t {
    Done = 0,
    Damaged = -1,
    OtherPlatform = -2,
    OtherProcessor = -3,
    OtherLayout = -4,
    /// The setup's working copy of the settings cannot be reached.
    NoSettings = -5,
};

/// What a profile must agree with to be loaded here.
struct ProfileMachine {
    std::string model;
    uint32_t processorFamily = 0;
};

/// One variable that a profile holds, as the setup's working copy has it.
struct ProfileSetting {
    std::u16string name;
    Guid guid{};
    MutableByteSpan value;
};

/// A profile of these settings. Empty when there are more than a file can count.
Bytes WriteProfile(const ProfileMachine& machine, std::span<const ProfileSetting> settings);

/// Checks the whole file first, and only then copies every value into the settings: a refused file changes nothing.
ProfileResult LoadProfile(ByteSpan file, const ProfileMachine& machine, std::span<const ProfileSetting> settings);

/// The family as the profile records it.
uint32_t ProcessorFamily(uint32_t cpuidSignature);

/// The service of the setup utility protocol's user-profile member: operation 0 loads the buffer into the setup's
/// working copy, operation 1 gives a new pool buffer with the current settings.
int64_t BoardProfileService(uint64_t operation, uint64_t* size, void** buffer);

/// The tools tab's entry: opens the setup's profile page with the service above.
Status OpenUserProfile();

}  // namespace ovani::board
