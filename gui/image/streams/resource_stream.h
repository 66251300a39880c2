// The read-only streams through which the graphical layer opens things by name:
//
//   file://PATH      a file, looked for first on the driver's own device, then on every other file system
//   DroidSans.ttf    the built-in font
#pragma once

#include <memory>
#include <string_view>

#include "gui/image/streams/device_file.h"
#include "kit2d/codec/stream.h"

namespace ovani {

class ResourceStream final : public kit2d::Stream {
public:
    enum class Kind { Memory, DeviceFile };

    ResourceStream(Kind kind, std::unique_ptr<DeviceFile> file) : kind_(kind), file_(std::move(file)) {}

    uint64_t Size() const override { return file_->Size(); }
    size_t Read(MutableByteSpan buffer) override;
    bool Rewind() override { return Succeeded(Seek(0, SeekOrigin::Start)); }
    [[nodiscard]] Status Seek(int64_t offset, SeekOrigin origin);

private:
    Kind kind_;
    std::unique_ptr<DeviceFile> file_;
};

/// Null when there is nothing of that name. `mode` is a file open mode; nothing is ever created.
std::unique_ptr<ResourceStream> OpenResourceStream(std::u16string_view name, uint64_t mode);
std::unique_ptr<ResourceStream> OpenReadStream(std::u16string_view name);

}  // namespace ovani
