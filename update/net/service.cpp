#include "update/net/service.h"

#include <utility>

#include "platform/base/debug.h"
#include "platform/base/scope.h"
#include "platform/base/services.h"

namespace ovani::net {

Status LocateAdapters(const Guid& serviceGuid, std::string_view failureLine, size_t* count, efi::Handle** adapters) {
    const Status status =
        Boot().LocateHandleBuffer(efi::LocateSearchType::ByProtocol, &serviceGuid, nullptr, count, adapters);
    if (Failed(status)) DebugPrint(failureLine, status);
    return status;
}

Status ServiceChild::Create(efi::Handle adapter, const Guid& serviceGuid, const Guid& protocolGuid, const char* name) {
    Destroy();
    protocolGuid_ = protocolGuid;
    name_ = name;
    ScopeExit undo([this] { Destroy(); });

    DebugPrint("Locate %a4 Binding Protocol\n", name);
    void* binding = nullptr;
    if (const Status status = Boot().HandleProtocol(adapter, &serviceGuid, &binding); Failed(status)) {
        DebugPrint("Locate %a4 Binding Protocol Fail\n", name);
        return status;
    }
    binding_ = static_cast<efi::ServiceBindingProtocol*>(binding);

    DebugPrint("Create %a Instance\n", name);
    if (const Status status = binding_->CreateChild(binding_, &child_); Failed(status) || !child_) {
        DebugPrint("Create %a Instance Fail\n", name);
        return Failed(status) ? status : Status::LoadError;
    }

    DebugPrint("Open %a Protocol\n", name);
    const Status status =
        Boot().OpenProtocol(child_, &protocolGuid, &interface_, ImageHandle(), child_, efi::kOpenByDriver);
    if (Failed(status) || !interface_) {
        DebugPrint("Open %a Protocol Fail Status = %r\n", name, status);
        interface_ = nullptr;
        return Failed(status) ? status : Status::LoadError;
    }
    undo.Dismiss();
    return Status::Success;
}

Status ServiceChild::Destroy() {
    if (!child_) return Status::Success;
    const efi::Handle child = std::exchange(child_, nullptr);
    if (std::exchange(interface_, nullptr)) {
        const Status closed = Boot().CloseProtocol(child, &protocolGuid_, ImageHandle(), child);
        if (Failed(closed)) DebugPrint("gBS->CloseProtocol(%a4) = %r\n", name_, closed);
    }
    const Status status = binding_->DestroyChild(binding_, child);
    if (Failed(status)) DebugPrint("%aSb->DestroyChild() = %r\n", name_, status);
    return status;
}

}  // namespace ovani::net
