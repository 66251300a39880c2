// Files and folders by their volume path: the name of a volume, then the path on it, as in "fs0:\folder\file".
// Nothing here shows anything; the callers have their own words for a failure.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/file_replace.h"
#include "platform/base/files.h"
#include "setupui/files/volumes.h"

namespace ovani {

enum class FileAccess : uint64_t {
    Read = efi::kFileModeRead,
    /// A file that exists keeps its contents.
    Create = efi::kFileModeCreate | efi::kFileModeRead | efi::kFileModeWrite,
};

/// The file is not open when that fails. A path without a backslash names the root.
File OpenVolumeFile(const VolumeList& volumes, std::u16string_view path, FileAccess access);
/// Creates an empty file, in the place of any that exists.
File ReplaceVolumeFile(const VolumeList& volumes, std::u16string_view path);

/// Replaces the file at `path` whole (see ReplaceFileWhole); a volume that cannot be opened refuses it.
[[nodiscard]] Replacement ReplaceVolumeFileWhole(const VolumeList& volumes, std::u16string_view path, ByteSpan contents,
                                                 const ReplaceOptions& options = {});

/// Empty on any failure, and for a file of more than `maxSize` bytes.
Bytes ReadWholeFile(File& file, size_t maxSize);
/// Writes from the start and flushes. A short write is a failure.
[[nodiscard]] Status WriteWholeFile(File& file, ByteSpan contents);

/// In the order of the file system.
using DirectoryListing = std::vector<FileDetails>;

/// The folders, ".." among them, and the files whose names contain one of `patterns`, with regard to case.
/// Nothing when the folder cannot be opened.
std::optional<DirectoryListing> ListDirectory(const VolumeList& volumes, std::u16string_view folder,
                                              std::span<const std::u16string_view> patterns);

}  // namespace ovani
