// A firmware volume in memory.
#pragma once

#include "platform/base/device_path.h"
#include "platform/uefi/firmware_volume.h"
#include "tests/fake/core/binding.h"

namespace ovani::fake {

class FirmwareVolume {
public:
    explicit FirmwareVolume(const Guid& name);
    FirmwareVolume(const FirmwareVolume&) = delete;
    void Install();

    /// Creates the file when it is new: as an application for a PE32 section, else as a freeform file.
    void AddSection(const Guid& file, efi::SectionType type, ByteSpan data);
    void AddFreeformSection(const Guid& file, const Guid& subType, ByteSpan data);
    /// A file without sections.
    void AddRawFile(const Guid& file, ByteSpan data);
    void Remove(const Guid& file);

    efi::Handle Handle() const { return handle_; }
    const DevicePath& Path() const { return path_; }

private:
    struct Section {
        efi::SectionType type;
        Bytes data;
    };

    struct File {
        Guid name;
        efi::FvFileType type;
        Bytes contents;
        std::vector<Section> sections;
    };

    Status ReadFile(const Guid* name, void** buffer, size_t* size, efi::FvFileType* type, uint32_t* attributes,
                    uint32_t* authentication);
    Status ReadSection(const Guid* name, efi::SectionType type, size_t instance, void** buffer, size_t* size,
                       uint32_t* authentication);
    Status GetNextFile(void* key, efi::FvFileType* type, Guid* name, uint32_t* attributes, size_t* size);

    File* Find(const Guid& name);

    std::vector<File> files_;
    DevicePath path_;
    efi::Handle handle_ = nullptr;
    Bound<efi::FirmwareVolume2Protocol, FirmwareVolume> protocol_{this};
};

}  // namespace ovani::fake
