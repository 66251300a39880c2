// A file system in memory that behaves as FAT does: names ignore case, and folders other than the root list "." and
// "..".
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/bytes.h"
#include "platform/uefi/file_system.h"
#include "tests/fake/core/binding.h"

namespace ovani::fake {

class FileSystem {
public:
    FileSystem();
    FileSystem(const FileSystem&) = delete;

    /// The test's own access. Paths start at the root and are divided by '\'; missing folders are created.
    void Put(std::u16string_view path, ByteSpan contents);
    void MakeFolder(std::u16string_view path);
    /// Gives a file the read-only attribute: as on FAT, it cannot then be opened for writing, nor renamed or deleted.
    void MakeReadOnly(std::u16string_view path);
    /// Null when there is no such file.
    const Bytes* Find(std::u16string_view path) const;
    /// The names in a folder, oldest first.
    std::vector<std::u16string> List(std::u16string_view folder = u"") const;

    size_t OpenFiles() const { return openFiles_; }

    std::u16string label;
    uint64_t capacity = uint64_t{256} << 20;
    bool readOnly = false;
    /// What reading and writing the data of a file answer, unless it is Success.
    Status readFailure = Status::Success;
    Status writeFailure = Status::Success;
    /// When not empty, only the file of this name in any folder answers `writeFailure`.
    std::u16string writeFailureName;
    /// What renaming a file answers, unless it is Success: not every file system can rename.
    Status renameFailure = Status::Success;
    /// When not empty, only the file that has this name answers `renameFailure` when it is given another.
    std::u16string renameFailureName;
    /// The operations on a file that a fault can fail one at a time.
    enum class Operation { Create, Write, Flush, Rename, Delete };
    /// When set, asked before each of those with the file's name and, for a rename, the name that the file is to
    /// take: an answer other than Success is the operation's answer, and the operation does nothing.
    std::function<Status(Operation, std::u16string_view name, std::u16string_view newName)> fault;
    /// Once false, everything but closing answers NoMedia.
    bool present = true;

    Bound<efi::SimpleFileSystemProtocol, FileSystem> protocol{this};

private:
    struct Node;
    class OpenFile;

    Status OpenVolume(efi::FileProtocol** root);
    Status Fault(Operation operation, std::u16string_view name, std::u16string_view newName = {}) const;

    std::shared_ptr<Node> root_;
    size_t openFiles_ = 0;
};

}  // namespace ovani::fake
