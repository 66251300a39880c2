#include "tests/fake/devices/firmware_volume.h"

#include "platform/base/pool.h"
#include "platform/base/protocols.h"

namespace ovani::fake {
namespace {

constexpr size_t kSectionHeaderSize = 4;

Status HandOut(ByteSpan data, void** buffer, size_t* size) {
    const size_t room = std::exchange(*size, data.size());
    if (!*buffer) return (*buffer = CopyToPool(data)) ? Status::Success : Status::OutOfResources;
    CopyBytes({static_cast<uint8_t*>(*buffer), room}, data);
    return room < data.size() ? Status::WarnBufferTooSmall : Status::Success;
}

}  // namespace

FirmwareVolume::FirmwareVolume(const Guid& name) {
    path_.Append(efi::kFirmwareVolumeNode, BytesOf(name));
    protocol_.ReadFile = Thunk<&FirmwareVolume::ReadFile>::Member;
    protocol_.ReadSection = Thunk<&FirmwareVolume::ReadSection>::Member;
    protocol_.GetNextFile = Thunk<&FirmwareVolume::GetNextFile>::Member;
    protocol_.keySize = sizeof(size_t);
}

void FirmwareVolume::Install() {
    InstallProtocol(handle_, efi::DevicePath::kGuid, const_cast<efi::DevicePath*>(path_.Get()));
    InstallProtocol(handle_, protocol_);
}

FirmwareVolume::File* FirmwareVolume::Find(const Guid& name) {
    for (File& file : files_) {
        if (file.name == name) return &file;
    }
    return nullptr;
}

void FirmwareVolume::AddSection(const Guid& name, efi::SectionType type, ByteSpan data) {
    const auto fileType = type == efi::SectionType::Pe32 ? efi::FvFileType::Application : efi::FvFileType::Freeform;
    File& file = Find(name) ? *Find(name) : files_.emplace_back(File{name, fileType, {}, {}});
    file.sections.push_back({type, ToBytes(data)});

    ByteWriter contents;
    contents.Append(file.contents).Fill(AlignUp(file.contents.size(), 4) - file.contents.size());
    contents.U32(static_cast<uint32_t>(type) << 24 | static_cast<uint32_t>(kSectionHeaderSize + data.size()));
    file.contents = contents.Append(data).Take();
}

void FirmwareVolume::AddFreeformSection(const Guid& file, const Guid& subType, ByteSpan data) {
    AddSection(file, efi::SectionType::FreeformSubtypeGuid, ByteWriter().Write(subType).Append(data).View());
}

void FirmwareVolume::AddRawFile(const Guid& file, ByteSpan data) {
    files_.push_back({file, efi::FvFileType::Raw, ToBytes(data), {}});
}

void FirmwareVolume::Remove(const Guid& name) {
    std::erase_if(files_, [&](const File& file) { return file.name == name; });
}

Status FirmwareVolume::ReadFile(const Guid* name, void** buffer, size_t* size, efi::FvFileType* type,
                                uint32_t* attributes, uint32_t* authentication) {
    const File* file = Find(*name);
    if (!file) return Status::NotFound;
    *type = file->type;
    *attributes = *authentication = 0;
    if (buffer) return HandOut(file->contents, buffer, size);
    *size = file->contents.size();
    return Status::Success;
}

Status FirmwareVolume::ReadSection(const Guid* name, efi::SectionType type, size_t instance, void** buffer,
                                   size_t* size, uint32_t* authentication) {
    const File* file = Find(*name);
    if (!file) return Status::NotFound;
    *authentication = 0;
    for (const Section& section : file->sections) {
        if (section.type == type && instance-- == 0) return HandOut(section.data, buffer, size);
    }
    return Status::NotFound;
}

Status FirmwareVolume::GetNextFile(void* key, efi::FvFileType* type, Guid* name, uint32_t* attributes, size_t* size) {
    for (size_t& next = *static_cast<size_t*>(key); next < files_.size();) {
        const File& file = files_[next++];
        if (*type != efi::FvFileType::All && *type != file.type) continue;
        *type = file.type;
        *name = file.name;
        *attributes = 0;
        *size = file.contents.size();
        return Status::Success;
    }
    return Status::NotFound;
}

}  // namespace ovani::fake
