/*
 * Holds a folder's path together with its listing, replaces both only after the new folder could
 * be listed, and serves rows and chosen entries from that kept listing by the same index.
 */
#include "setupui/files/folder_browser.h"

#include "platform/base/format.h"

namespace ovani {
namespace {

constexpr size_t kMaxFolderLength = 349;

std::u16string RowText(const FileDetails& entry) {
    const efi::Time& at = entry.modified;
    const std::u16string time = Format(u"%02d/%02d/%d %02d:%02d", at.month, at.day, at.year, at.hour, at.minute);
    if (entry.IsDirectory()) return Format(u"%s          <DIR>        %s", entry.name, time);
    return Format(u"%s     %10d        %s", entry.name, entry.size, time);
}

/// The root is its own parent.
std::u16string ParentOf(const std::u16string& folder) {
    // The search starts before the closing backslash: "fs0:\a\b\" gives "fs0:\a\", while "fs0:\"
    // has no earlier one and is returned unchanged. The path must have at least two characters.
    const size_t separator = folder.rfind(u'\\', folder.size() - 2);
    return separator == folder.npos ? folder : folder.substr(0, separator + 1);
}

}  // namespace

bool FolderBrowser::Open(std::u16string folder) {
    if (folder.size() > kMaxFolderLength) return false;
    auto listing = ListDirectory(Volumes(), folder, patterns_);
    if (!listing) return false;
    // Nothing is assigned until the listing has succeeded, so a failure leaves the old folder and
    // rows paired.
    folder_ = std::move(folder);
    listing_ = std::move(*listing);
    return true;
}

bool FolderBrowser::Enter(const FileDetails& folder) {
    return Open(folder.name == u".." ? ParentOf(folder_) : folder_ + folder.name + u'\\');
}

std::vector<std::u16string> FolderBrowser::Rows() const {
    std::vector<std::u16string> rows;
    for (const FileDetails& entry : listing_) rows.push_back(RowText(entry));
    return rows;
}

std::optional<FileDetails> FolderBrowser::EntryAt(size_t row) const {
    if (row >= listing_.size()) return std::nullopt;
    return listing_[row];
}

}  // namespace ovani
