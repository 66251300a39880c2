#include "tests/fake/core/images.h"

#include <algorithm>

#include "platform/base/files.h"
#include "platform/base/firmware_file.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"
#include "platform/uefi/load_file.h"
#include "tests/fake/firmware.h"

namespace ovani::fake {
namespace {

/// The device on a path that has a protocol, and what is left of the path behind it.
struct Source {
    efi::Handle device = nullptr;
    DevicePath rest;
};

std::optional<Source> FindSource(const Guid& protocol, const efi::DevicePath* path) {
    efi::Handle device = nullptr;
    if (!path || Failed(Boot().LocateDevicePath(&protocol, &path, &device))) return std::nullopt;
    return Source{device, *DevicePath::Copy(path)};
}

std::optional<Bytes> ReadFromVolume(const Source& source) {
    const auto node = source.rest.Find(efi::kFirmwareFileNode);
    const auto name = node ? ReadAt<Guid>(node->data) : std::nullopt;
    if (!name) return std::nullopt;
    return ReadFirmwareSection(*ProtocolOn<efi::FirmwareVolume2Protocol>(source.device), *name, efi::SectionType::Pe32);
}

std::optional<Bytes> ReadFromFileSystem(const Source& source) {
    File file;
    if (Failed(File::OpenRoot(source.device, file))) return std::nullopt;
    for (const DevicePathNode& node : source.rest.Nodes()) {
        File next;
        if (!node.Is(efi::kFilePathNode) || Failed(file.Open(TextFromBytes(node.data), efi::kFileModeRead, next)))
            return std::nullopt;
        file = std::move(next);
    }
    FileDetails details;
    if (Failed(file.GetDetails(details)) || details.IsDirectory()) return std::nullopt;
    Bytes data(details.size);
    size_t count = 0;
    return Failed(file.Read(data, count)) ? std::nullopt : std::optional(data);
}

std::optional<Bytes> ReadFromLoadFile(const Source& source, bool bootPolicy) {
    auto* loader = ProtocolOn<efi::LoadFileProtocol>(source.device);
    size_t size = 0;
    if (loader->LoadFile(loader, source.rest.Get(), bootPolicy, &size, nullptr) != Status::BufferTooSmall)
        return std::nullopt;
    Bytes data(size);
    if (Failed(loader->LoadFile(loader, source.rest.Get(), bootPolicy, &size, data.data()))) return std::nullopt;
    return data;
}

std::optional<Bytes> ReadImageFile(const efi::DevicePath* path, bool bootPolicy, Source& from) {
    if (const auto source = FindSource(efi::FirmwareVolume2Protocol::kGuid, path))
        return ReadFromVolume(from = *source);
    if (const auto source = FindSource(efi::SimpleFileSystemProtocol::kGuid, path))
        return ReadFromFileSystem(from = *source);
    if (const auto source = FindSource(efi::LoadFileProtocol::kGuid, path))
        return ReadFromLoadFile(from = *source, bootPolicy);
    return std::nullopt;
}

}  // namespace

Images::Images(efi::BootServices& boot) {
    boot.LoadImage = Thunk<&Images::LoadImage>::Service;
    boot.StartImage = Thunk<&Images::StartImage>::Service;
    boot.UnloadImage = Thunk<&Images::UnloadImage>::Service;
    boot.ExitBootServices = Thunk<&Images::ExitBootServices>::Service;
    boot.SetWatchdogTimer = Thunk<&Images::SetWatchdogTimer>::Service;
}

Bytes Images::Application(std::string name, Entry entry) {
    // The headers say what a loader checks first: a PE32+ application for x86-64.
    constexpr uint32_t kPeOffset = 0x40;
    constexpr size_t kSubsystemOffset = kPeOffset + 92;
    ByteWriter file;
    file.U16(0x5A4D).Fill(kPeOffset - 6).U32(kPeOffset);
    file.U32(0x00004550).U16(0x8664).Fill(18).U16(0x020B);
    file.Fill(kSubsystemOffset - file.Size()).U16(10).Fill(512).U64(executables_.size());
    return executables_.emplace_back(Executable{file.Take(), std::move(name), std::move(entry)}).file;
}

Bytes Images::OperatingSystem(std::string name) {
    return Application(std::move(name), [](efi::Handle image) -> Status {
        Boot().ExitBootServices(image, 1);
        Current().program.End(State::Booted);
    });
}

std::vector<std::string> Images::StartedNames() const {
    std::vector<std::string> names;
    for (const ImageStart& start : started) names.push_back(start.name);
    return names;
}

Images::Loaded* Images::Find(efi::Handle image) {
    const auto found = std::find_if(loaded_.begin(), loaded_.end(), [&](const Loaded& l) { return l.handle == image; });
    return found == loaded_.end() ? nullptr : &*found;
}

Status Images::LoadImage(bool bootPolicy, efi::Handle parent, const efi::DevicePath* path, const void* source,
                         size_t sourceSize, efi::Handle* image) {
    if (!image || !parent) return Status::InvalidParameter;
    *image = nullptr;
    Source from;
    const auto file = source ? ToBytes(AsBytes(source, sourceSize)) : ReadImageFile(path, bootPolicy, from);
    if (!file) return Status::NotFound;
    const auto executable =
        std::find_if(executables_.begin(), executables_.end(), [&](const Executable& e) { return e.file == *file; });
    if (executable == executables_.end()) return Status::Unsupported;
    RETURN_IF_FAILED(loadFailure);

    Loaded& loaded =
        loaded_.emplace_back(Loaded{&*executable, DevicePath::Copy(path).value_or(DevicePath()), from.rest});
    loaded.protocol.parentHandle = parent;
    loaded.protocol.systemTable = &System();
    loaded.protocol.deviceHandle = from.device;
    loaded.protocol.filePath = loaded.filePath.Get();
    loaded.protocol.imageCodeType = efi::MemoryType::LoaderCode;
    loaded.protocol.imageDataType = efi::MemoryType::LoaderData;
    RETURN_IF_FAILED(InstallProtocol(loaded.handle, loaded.protocol));
    *image = loaded.handle;
    return Status::Success;
}

Status Images::StartImage(efi::Handle image, size_t* exitDataSize, char16_t** exitData) {
    const Loaded* loaded = Find(image);
    if (!loaded) return Status::InvalidParameter;
    const ByteSpan options = AsBytes(loaded->protocol.loadOptions, loaded->protocol.loadOptionsSize);
    started.push_back({loaded->executable->name, loaded->path, ToBytes(options)});
    const Status status = loaded->executable->entry ? loaded->executable->entry(image) : Status::Success;
    if (exitDataSize && exitData) {
        *exitDataSize = 0;
        *exitData = nullptr;
    }
    UnloadImage(image);
    return status;
}

Status Images::UnloadImage(efi::Handle image) {
    Loaded* loaded = Find(image);
    if (!loaded) return Status::InvalidParameter;
    UninstallProtocol(image, loaded->protocol);
    loaded_.remove_if([&](const Loaded& other) { return other.handle == image; });
    return Status::Success;
}

Status Images::ExitBootServices(efi::Handle, size_t) {
    Current().events.SignalGroup(efi::kExitBootServicesEventGroup);
    return Status::Success;
}

Status Images::SetWatchdogTimer(size_t seconds, uint64_t, size_t, const char16_t*) {
    watchdogSeconds = seconds;
    return Status::Success;
}

}  // namespace ovani::fake
