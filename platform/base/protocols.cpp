#include "platform/base/protocols.h"

#include "platform/base/pool.h"
#include "platform/base/services.h"

namespace ovani {
namespace {

std::vector<efi::Handle> LocateHandles(efi::LocateSearchType type, const Guid* guid) {
    size_t count = 0;
    PoolPtr<efi::Handle> handles;
    if (Failed(Boot().LocateHandleBuffer(type, guid, nullptr, &count, handles.Out()))) return {};
    return {handles.Get(), handles.Get() + count};
}

}  // namespace

void* LocateProtocol(const Guid& guid) {
    void* interface = nullptr;
    return Succeeded(Boot().LocateProtocol(&guid, nullptr, &interface)) ? interface : nullptr;
}

void* ProtocolOn(efi::Handle handle, const Guid& guid) {
    void* interface = nullptr;
    return Succeeded(Boot().HandleProtocol(handle, &guid, &interface)) ? interface : nullptr;
}

bool HasProtocol(efi::Handle handle, const Guid& guid) {
    void* interface = nullptr;
    return Succeeded(Boot().HandleProtocol(handle, &guid, &interface));
}

std::vector<efi::Handle> HandlesWith(const Guid& guid) {
    return LocateHandles(efi::LocateSearchType::ByProtocol, &guid);
}

std::vector<efi::Handle> AllHandles() { return LocateHandles(efi::LocateSearchType::AllHandles, nullptr); }

Status InstallProtocol(efi::Handle& handle, const Guid& guid, void* interface) {
    return Boot().InstallProtocolInterface(&handle, &guid, efi::InterfaceType::Native, interface);
}

Status UninstallProtocol(efi::Handle handle, const Guid& guid, void* interface) {
    return Boot().UninstallProtocolInterface(handle, &guid, interface);
}

std::vector<Guid> ProtocolsOn(efi::Handle handle) {
    PoolPtr<Guid*> guids;
    size_t count = 0;
    if (Failed(Boot().ProtocolsPerHandle(handle, guids.Out(), &count))) return {};
    std::vector<Guid> protocols;
    for (size_t i = 0; i < count; ++i) protocols.push_back(*guids.Get()[i]);
    return protocols;
}

std::vector<efi::OpenProtocolInformationEntry> ProtocolUsers(efi::Handle handle, const Guid& guid) {
    PoolPtr<efi::OpenProtocolInformationEntry> entries;
    size_t count = 0;
    if (Failed(Boot().OpenProtocolInformation(handle, &guid, entries.Out(), &count))) return {};
    return {entries.Get(), entries.Get() + count};
}

void ConnectAllControllers() {
    for (efi::Handle handle : AllHandles()) Boot().ConnectController(handle, nullptr, nullptr, true);
}

}  // namespace ovani
