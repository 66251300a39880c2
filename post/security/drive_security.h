// The ATA security of the drives: the unlock prompts of locked drives at POST, the "IDESecDev" summary that the drive
// page of setup shows, setting and checking drive passwords from setup, and the freeze before every boot.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "include/protocols/hdd_security.h"
#include "include/variables/drive_security.h"

namespace ovani {

struct SecurityDrive {
    HddSecurityProtocol* security = nullptr;
    efi::Handle handle = nullptr;
    std::u16string model;
    std::u16string label;
    bool locked = false;
    bool unlockedWithMaster = false;
    bool prompted = false;
    bool frozen = false;
    /// Of the last unlock, for disabling the password again. Wiped when the record goes.
    std::array<uint8_t, kHddPasswordBytes> password{};

    SecurityDrive() = default;
    SecurityDrive(SecurityDrive&&) = default;
    SecurityDrive& operator=(SecurityDrive&&) = default;
    ~SecurityDrive();
};

/// Hook 0xFFFF0002: the drives announced so far and from now on are unlocked as they come.
/// Accepts no password itself, so false.
bool RegisterHddSecurityNotify();
/// When the driver does not stay: closes that notify, and takes the addresses of the drive list back from the drives
/// that were given them. The markers put on the drives stay, since what they say of the drives still holds.
void UnregisterHddSecurityNotify();

uint16_t EnumerateSecurityDrives();
SecurityDrive* GetSecurityDrive(size_t index);
void UnlockLockedDrives();

/// Unauthorised when the drive refuses the password.
Status UnlockDrive(std::u16string_view text, SecurityDrive& drive, HddPasswordControl control);
/// An empty text removes the password, with the one that unlocked the drive. A drive whose state cannot be read is
/// given no command: the failure of the read is returned.
Status SetDrivePassword(size_t index, std::u16string_view text, HddPasswordControl control);

/// The drive that "IDESecDev" describes.
size_t CurrentSecurityDrive();
/// Fills the fields of the current drive and makes `index` current. A drive that cannot be read has them all clear.
void ReadDriveSecurityStatus(DriveSecurityStatus& status, size_t index);
/// Refreshes "IDESecDev" for the drive; its label, or nothing without the drive.
std::optional<std::u16string> UpdateDriveSecurityVariable(size_t index);
/// The current drive into the setup's copy of the drive page.
void RefreshDriveSecurityPage();

/// The check of a drive password question: `userQuestion` is the one at offset 18. With `check` the password also
/// unlocks the drive.
Status VerifyDrivePassword(bool userQuestion, std::u16string_view text, bool check);

/// Member 2 of the setup status protocol, and before every boot. Each drive is frozen once; after the first freeze
/// that succeeds no drive is prompted for any more.
void FreezeSecurityDrives();

}  // namespace ovani
