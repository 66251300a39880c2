#include "platform/base/files.h"

#include "platform/base/protocols.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

constexpr size_t kUsualInfoSize = 512;
constexpr size_t kMaxInfoSize = 1 << 16;

/// Runs a service that tells the size it needs when the buffer is too small.
template <typename Service>
Status ReadSized(Bytes& buffer, Service service) {
    size_t size = kUsualInfoSize;
    buffer.resize(size);
    Status status = service(&size, buffer.data());
    if (status == Status::BufferTooSmall && size <= kMaxInfoSize) {
        buffer.resize(size);
        status = service(&size, buffer.data());
    }
    buffer.resize(Succeeded(status) ? size : 0);
    return status;
}

Status ParseDetails(ByteSpan bytes, FileDetails& details) {
    ByteReader reader(bytes);
    const auto info = reader.Read<efi::FileInfo>();
    if (reader.Overran()) return Status::VolumeCorrupted;
    details = {TextFromBytes(reader.Rest()), info.fileSize, info.attribute, info.modificationTime};
    return Status::Success;
}

}  // namespace

Status File::OpenRoot(efi::Handle volume, File& root) {
    root.Close();
    auto* fileSystem = ProtocolOn<efi::SimpleFileSystemProtocol>(volume);
    if (!fileSystem) return Status::Unsupported;
    efi::FileProtocol* opened = nullptr;
    RETURN_IF_FAILED(fileSystem->OpenVolume(fileSystem, &opened));
    root.file_ = opened;
    return Status::Success;
}

Status File::Open(std::u16string_view path, uint64_t mode, File& file, uint64_t attributes) const {
    if (!file_) return Status::NotStarted;
    efi::FileProtocol* opened = nullptr;
    RETURN_IF_FAILED(file_->Open(file_, &opened, std::u16string(path).c_str(), mode, attributes));
    file.Close();
    file.file_ = opened;
    return Status::Success;
}

Status File::Read(MutableByteSpan buffer, size_t& count) {
    count = 0;
    if (!file_) return Status::NotStarted;
    size_t size = buffer.size();
    RETURN_IF_FAILED(file_->Read(file_, &size, buffer.data()));
    count = size;
    return Status::Success;
}

Status File::Write(ByteSpan data) {
    if (!file_) return Status::NotStarted;
    size_t size = data.size();
    RETURN_IF_FAILED(file_->Write(file_, &size, data.data()));
    return size == data.size() ? Status::Success : Status::VolumeFull;
}

Status File::Seek(uint64_t position) { return file_ ? file_->SetPosition(file_, position) : Status::NotStarted; }

Status File::Flush() { return file_ ? file_->Flush(file_) : Status::NotStarted; }

Status File::GetInfo(const Guid& type, Bytes& info) const {
    if (!file_) return Status::NotStarted;
    return ReadSized(info, [&](size_t* size, void* buffer) { return file_->GetInfo(file_, &type, size, buffer); });
}

Status File::GetDetails(FileDetails& details) const {
    Bytes info;
    RETURN_IF_FAILED(GetInfo(efi::FileInfo::kGuid, info));
    return ParseDetails(info, details);
}

Status File::ReadEntry(FileDetails& entry) {
    if (!file_) return Status::NotStarted;
    Bytes info;
    RETURN_IF_FAILED(ReadSized(info, [&](size_t* size, void* buffer) { return file_->Read(file_, size, buffer); }));
    return info.empty() ? Status::EndOfFile : ParseDetails(info, entry);
}

Status File::Rename(std::u16string_view name) {
    Bytes info;
    RETURN_IF_FAILED(GetInfo(efi::FileInfo::kGuid, info));
    auto fixed = ReadAt<efi::FileInfo>(info);
    if (!fixed || name.empty()) return Status::InvalidParameter;
    fixed->size = sizeof(efi::FileInfo) + (name.size() + 1) * sizeof(char16_t);
    ByteWriter record;
    record.Write(*fixed).Append(BytesOfElements(name)).U16(0);
    return file_->SetInfo(file_, &efi::FileInfo::kGuid, record.Size(), record.View().data());
}

Status File::Delete() {
    efi::FileProtocol* file = std::exchange(file_, nullptr);
    if (!file) return Status::NotStarted;
    const Status status = file->Delete(file);
    return status == Status::WarnDeleteFailure ? Status::AccessDenied : status;
}

void File::Close() {
    if (efi::FileProtocol* file = std::exchange(file_, nullptr)) file->Close(file);
}

}  // namespace ovani
