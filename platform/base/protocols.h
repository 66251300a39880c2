// Finding and installing protocols by their type, which carries the GUID as `kGuid`.
#pragma once

#include <vector>

#include "platform/uefi/boot_services.h"

namespace ovani {

void* LocateProtocol(const Guid& guid);
void* ProtocolOn(efi::Handle handle, const Guid& guid);
/// Also true for a marker, whose interface is null.
bool HasProtocol(efi::Handle handle, const Guid& guid);
std::vector<efi::Handle> HandlesWith(const Guid& guid);
std::vector<efi::Handle> AllHandles();
/// A null `handle` receives a new one.
Status InstallProtocol(efi::Handle& handle, const Guid& guid, void* interface);
Status UninstallProtocol(efi::Handle handle, const Guid& guid, void* interface);

/// The first instance, or null.
template <typename Protocol>
Protocol* LocateProtocol() {
    return static_cast<Protocol*>(LocateProtocol(Protocol::kGuid));
}

/// The instance on `handle`, or null.
template <typename Protocol>
Protocol* ProtocolOn(efi::Handle handle) {
    return static_cast<Protocol*>(ProtocolOn(handle, Protocol::kGuid));
}

template <typename Protocol>
std::vector<efi::Handle> HandlesWith() {
    return HandlesWith(Protocol::kGuid);
}

template <typename Protocol>
Status InstallProtocol(efi::Handle& handle, Protocol& interface) {
    return InstallProtocol(handle, Protocol::kGuid, &interface);
}

/// Installs on a new handle.
template <typename Protocol>
Status InstallProtocol(Protocol& interface) {
    efi::Handle handle = nullptr;
    return InstallProtocol(handle, interface);
}

template <typename Protocol>
Status UninstallProtocol(efi::Handle handle, Protocol& interface) {
    return UninstallProtocol(handle, Protocol::kGuid, &interface);
}

std::vector<Guid> ProtocolsOn(efi::Handle handle);
/// Who has the protocol on `handle` open.
std::vector<efi::OpenProtocolInformationEntry> ProtocolUsers(efi::Handle handle, const Guid& guid);

/// Connects every driver to every controller that it can manage.
void ConnectAllControllers();

}  // namespace ovani
