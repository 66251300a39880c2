/*
 * Splits a volume path into the volume's index and the path on it, opens the volume's root and
 * works from there. The reading, replacing and listing functions build on that one way of opening,
 * and a failure comes back as an unopened file, an empty result or a status.
 */
#include "setupui/files/volume_files.h"

namespace ovani {
namespace {

/// As many as a FAT folder holds. A damaged one may never end.
constexpr size_t kMaxDirectoryEntries = 1 << 16;

// With no patterns nothing matches, and a listing then holds folders alone.
bool ContainsAny(std::u16string_view name, std::span<const std::u16string_view> patterns) {
    for (const std::u16string_view pattern : patterns) {
        if (name.find(pattern) != name.npos) return true;
    }
    return false;
}

}  // namespace

File OpenVolumeFile(const VolumeList& volumes, std::u16string_view path, FileAccess access) {
    const auto index = ParseVolumeIndex(path);
    File root;
    if (!index || *index >= volumes.all.size() || Failed(File::OpenRoot(volumes.all[*index].handle, root))) return {};
    const size_t start = path.find(u'\\');
    if (start == path.npos) return root;

    // Not every file system takes a backslash after the name of a folder.
    path.remove_prefix(start);
    // "\folder\" becomes "\folder", while a single "\" stays, as it names the root.
    if (path.size() > 1 && path.ends_with(u'\\')) path.remove_suffix(1);
    File file;
    if (Failed(root.Open(path, static_cast<uint64_t>(access), file))) return {};
    if (access == FileAccess::Read && Failed(file.Seek(0))) return {};
    return file;
}

File ReplaceVolumeFile(const VolumeList& volumes, std::u16string_view path) {
    File file = OpenVolumeFile(volumes, path, FileAccess::Create);
    FileDetails details;
    if (Failed(file.GetDetails(details)) || details.IsDirectory()) return {};
    // Create keeps old contents, so a file that has any is deleted and made anew; otherwise the
    // tail of a longer old file could outlast a shorter new one.
    if (details.size == 0) return file;
    if (Failed(file.Delete())) return {};
    return OpenVolumeFile(volumes, path, FileAccess::Create);
}

Replacement ReplaceVolumeFileWhole(const VolumeList& volumes, std::u16string_view path, ByteSpan contents,
                                   const ReplaceOptions& options) {
    // "fs0:\a\b.txt" is split into "fs0:", which opens the root, and "\a\b.txt", the path handed
    // on with it.
    const size_t start = path.find(u'\\');
    if (start == path.npos) return {Status::InvalidParameter, true};
    const File root = OpenVolumeFile(volumes, path.substr(0, start), FileAccess::Read);
    if (!root) return {Status::NotFound, true};
    return ReplaceFileWhole(root, path.substr(start), contents, options);
}

Bytes ReadWholeFile(File& file, size_t maxSize) {
    FileDetails details;
    if (Failed(file.Seek(0)) || Failed(file.GetDetails(details)) || details.size > maxSize) return {};
    Bytes contents(details.size);
    size_t count = 0;
    // A short read gives nothing rather than part of the file. An empty file gives the same empty
    // result as a failure.
    if (Failed(file.Read(contents, count)) || count != contents.size()) return {};
    return contents;
}

Status WriteWholeFile(File& file, ByteSpan contents) {
    RETURN_IF_FAILED(file.Seek(0));
    RETURN_IF_FAILED(file.Write(contents));
    return file.Flush();
}

std::optional<DirectoryListing> ListDirectory(const VolumeList& volumes, std::u16string_view folder,
                                              std::span<const std::u16string_view> patterns) {
    File directory = OpenVolumeFile(volumes, folder, FileAccess::Read);
    if (!directory) return std::nullopt;
    DirectoryListing listing;
    FileDetails entry;
    // The count includes entries that are not listed. The first failed read ends the loop, and
    // what was gathered by then is returned.
    for (size_t read = 0; read < kMaxDirectoryEntries && Succeeded(directory.ReadEntry(entry)); ++read) {
        if (entry.name == u".") continue;
        if (entry.IsDirectory() || ContainsAny(entry.name, patterns)) listing.push_back(entry);
    }
    return listing;
}

}  // namespace ovani
