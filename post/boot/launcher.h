// Every boot goes through here. A launch returns when it fails or when the started program returns.
#pragma once

#include <span>

#include "platform/base/load_option.h"

namespace ovani {

inline constexpr std::u16string_view kBootCurrentName = u"BootCurrent";

inline constexpr Guid kBeforeBootEvent = MakeGuid("3677770F-EFB2-43B2-B8AE-B302E9604882");
inline constexpr Guid kAfterBootEvent = MakeGuid("8C12A959-70BC-4362-B437-B80514A1916E");
/// Installed while an entry that the user chose from a list runs.
inline constexpr Guid kBootSelectionMarker = MakeGuid("C8AC3A9A-3AEA-4526-A2A3-B57E7F68C37E");

/// `remainingOrder` is the boot order from this option on: its legacy devices are tried after those of this one.
Status BootOptionByNumber(uint16_t number, std::span<const uint16_t> remainingOrder = {});

/// The position is one of BootEntries().
Status BootEntryByPosition(size_t position);

/// From the first firmware volume, or file system, on which the launch succeeds.
Status LaunchFvFile(const Guid& file);
Status LaunchFirstFoundFile(std::u16string_view path);

enum class ReportFailure : bool { No, Yes };

/// Takes copies, since the started program may enter setup and delete the option that they came from.
Status LaunchLoadOption(DevicePath path, Bytes optionalData, ReportFailure report);

/// What a launch needs of the POST screen and of drive security.
class LaunchHost {
public:
    virtual void FreezeSecurityDrives() = 0;
    virtual void RemoveBootGraphicsTable() = 0;
    virtual void MarkBgrtNotDisplayed() = 0;
    /// Goes back to the graphics mode in which the logo was drawn, if that is known and not the current one.
    virtual void RestorePostGraphicsMode() = 0;

protected:
    ~LaunchHost() = default;
};

void SetLaunchHost(LaunchHost* host);

}  // namespace ovani
