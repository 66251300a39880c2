// The steps of a file replaced whole through a trial copy beside it, each failed in turn by the drive, for the tests
// of every caller: whatever step fails, the name holds the old file or the whole new one, and the drive keeps nothing
// that was not there before but that file.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>

#include "tests/fake/devices/file_system.h"

namespace ovani::fake {

/// What a replace leaves on the drive.
enum class Replaced {
    Old,           ///< the name holds the old file, and no file is added
    New,           ///< the name holds the new file whole, and no other file is added
    NewOldBeside,  ///< as New, and the old file lies beside it, since the drive would not delete it
};

struct ReplaceStepFault {
    const char* step;
    /// Readies the fault for a replace of `name` in the root, whose trial names are `trialBase` then ".~0" to ".~9".
    std::function<void(FileSystem& files, std::u16string_view name, std::u16string_view trialBase)> inject;
    /// For a caller that gives up where a rename fails, and for one that writes the bytes again under the name.
    Replaced givingUp;
    Replaced rewriting;
};

std::span<const ReplaceStepFault> ReplaceStepFaults();

/// The files of the root folder and their contents.
using FolderSnapshot = std::map<std::u16string, Bytes>;
FolderSnapshot SnapshotRoot(const FileSystem& files);

/// Checks the root after the replace of `name` that was reported as `succeeded`, when it held `before`.
void ExpectReplaced(const FileSystem& files, std::u16string_view name, const FolderSnapshot& before, ByteSpan old,
                    ByteSpan replacement, bool succeeded, Replaced expected);

}  // namespace ovani::fake
