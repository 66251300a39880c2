// A file replaced whole. The new bytes go to a trial file beside it, which takes the name only once it holds them
// all, and the old file goes only after that: at every moment the name holds the old file or the whole new one, and
// whatever step fails, the drive keeps no file that it did not have but that one (for the one exception, see
// `rewriteWithoutRename`). The names beside the file that the trial and the old file take on the way are found before
// anything is written, and where they are taken the file is not replaced. An old file that the drive will not delete
// once the new one has the name stays beside it, and the replace is done.
#pragma once

#include <string_view>

#include "platform/base/bytes.h"
#include "platform/base/files.h"

namespace ovani {

struct ReplaceOptions {
    /// Trial names are the path, or the path without its extension, then ".~0" to ".~9". A caller whose folder
    /// listing picks files by their extension drops it, so that a trial left by a power cut is never listed.
    bool trialDropsExtension = false;
    /// Where the file system refuses a rename, the bytes are written again under the name once the trial holds them
    /// whole; when that write fails too, the trial is the one copy of them and stays. Whatever this says, they are
    /// written there when the old file stepped aside and cannot come back, as the name is then free and holds nothing.
    bool rewriteWithoutRename = false;
    /// When set, each step that fails logs "<tag>: <step>: <status>".
    const char* logTag = nullptr;
};

struct Replacement {
    Status status = Status::Success;
    /// The failure came before anything was written: the file cannot be replaced (it is read-only or a folder, or
    /// the drive takes no writing), or no trial file could be created.
    bool refused = false;
};

/// Replaces the file at `path`, relative to `root` and with its folders, by `contents`; creates it when there is
/// none. After a failure the old file stands under its name with nothing beside it, but where the bytes written again
/// under the name fail (see `rewriteWithoutRename`).
[[nodiscard]] Replacement ReplaceFileWhole(const File& root, std::u16string_view path, ByteSpan contents,
                                           const ReplaceOptions& options = {});

}  // namespace ovani
