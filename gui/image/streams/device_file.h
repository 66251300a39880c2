// Files and byte ranges on the firmware's devices, named by short paths. Devices of a kind are numbered from 0 in the
// order of their handles, as they are at the time of opening. N is decimal, the other numbers are hexadecimal.
//
//   fsN:PATH, LABEL:PATH   a file on a file system; '_' in the label stands for a space, and its start is enough
//   fvN:NAME[:TYPE]        a section of the firmware file with this name or GUID; type 0 is the whole file
//   fvN:                   a whole firmware volume
//   a:ADDRESS[:LENGTH]     memory
//   bN:START[:LENGTH]      bytes of a block device
//   lN:                    what a Load File device delivers
#pragma once

#include <memory>
#include <string_view>

#include "platform/base/bytes.h"
#include "platform/uefi/firmware_volume.h"

namespace ovani {

enum class SeekOrigin { Start, Current, End };

class DeviceFile {
public:
    DeviceFile(const DeviceFile&) = delete;
    DeviceFile& operator=(const DeviceFile&) = delete;
    virtual ~DeviceFile() = default;

    virtual uint64_t Size() const { return size_; }
    uint64_t Position() const { return position_; }

    /// EndOfFile, and nothing is read, when the buffer would reach past the end. `count` is what the device delivered.
    [[nodiscard]] virtual Status Read(MutableByteSpan buffer, size_t& count);
    /// NotFound outside the file. From the end, the offset must be 0.
    [[nodiscard]] virtual Status Seek(int64_t offset, SeekOrigin origin);

protected:
    explicit DeviceFile(uint64_t size) : size_(size) {}

    /// The range is inside the file. `count` arrives as the size of the buffer.
    virtual Status ReadAt(uint64_t position, MutableByteSpan buffer, size_t& count) = 0;
    virtual Status OnSeek(uint64_t /*position*/) { return Status::Success; }

private:
    uint64_t size_;
    uint64_t position_ = 0;
};

/// Null when the path is malformed or names nothing. `mode` is a file open mode.
std::unique_ptr<DeviceFile> OpenDeviceFile(std::u16string_view path, uint64_t mode, efi::SectionType defaultSection);

}  // namespace ovani
