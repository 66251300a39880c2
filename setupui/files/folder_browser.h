// The folder that a file list shows. It keeps the listing that its rows were made from, so a chosen row means the file
// that the user saw, whatever has happened to the drive since.
#pragma once

#include <string>
#include <vector>

#include "setupui/files/volume_files.h"

namespace ovani {

/// Browses the volumes of `Volumes()`.
class FolderBrowser {
public:
    /// The patterns are those of `ListDirectory` and must outlive the browser.
    explicit FolderBrowser(std::span<const std::u16string_view> patterns) : patterns_(patterns) {}

    /// Lists `folder`, which ends in a backslash. When it cannot, all stays as it was and the result is false.
    bool Open(std::u16string folder);
    /// Opens a folder of the listing, or the parent for "..".
    bool Enter(const FileDetails& folder);

    /// Empty until a folder has been opened.
    const std::u16string& Folder() const { return folder_; }
    /// For each entry its name, size or "<DIR>", and time.
    std::vector<std::u16string> Rows() const;
    std::optional<FileDetails> EntryAt(size_t row) const;

private:
    std::span<const std::u16string_view> patterns_;
    std::u16string folder_;
    DirectoryListing listing_;
};

}  // namespace ovani
