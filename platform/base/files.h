// An open file or directory that closes itself.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/base/bytes.h"
#include "platform/uefi/file_system.h"

namespace ovani {

struct FileDetails {
    std::u16string name;
    uint64_t size = 0;
    uint64_t attributes = 0;
    efi::Time modified{};

    bool IsDirectory() const { return (attributes & efi::kFileDirectory) != 0; }
};

/// Every operation on one that is not open gives NotStarted.
class File {
public:
    File() = default;
    File(File&& other) noexcept : file_(std::exchange(other.file_, nullptr)) {}
    File& operator=(File&& other) noexcept {
        std::swap(file_, other.file_);
        return *this;
    }
    ~File() { Close(); }

    /// The root directory of the file system on `volume`.
    [[nodiscard]] static Status OpenRoot(efi::Handle volume, File& root);
    [[nodiscard]] Status Open(std::u16string_view path, uint64_t mode, File& file, uint64_t attributes = 0) const;

    explicit operator bool() const { return file_ != nullptr; }
    efi::FileProtocol* Get() const { return file_; }

    /// `count` receives the number of bytes read, which is less than asked for at the end of the file.
    [[nodiscard]] Status Read(MutableByteSpan buffer, size_t& count);
    /// A short write is a failure.
    [[nodiscard]] Status Write(ByteSpan data);
    [[nodiscard]] Status Seek(uint64_t position);
    [[nodiscard]] Status Flush();
    [[nodiscard]] Status GetInfo(const Guid& type, Bytes& info) const;
    [[nodiscard]] Status GetDetails(FileDetails& details) const;
    /// The next entry of a directory; EndOfFile after the last.
    [[nodiscard]] Status ReadEntry(FileDetails& entry);

    /// Gives the file another name in its folder; a file of that name must not exist.
    [[nodiscard]] Status Rename(std::u16string_view name);
    /// Deletes and closes.
    Status Delete();
    void Close();

private:
    efi::FileProtocol* file_ = nullptr;
};

}  // namespace ovani
