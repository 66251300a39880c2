#include "engine/core/events.h"

#include "platform/base/protocols.h"

namespace ovani {

void SignalGuidEvent(const Guid& event) {
    efi::Handle handle = nullptr;
    if (Succeeded(InstallProtocol(handle, event, nullptr))) UninstallProtocol(handle, event, nullptr);
}

}  // namespace ovani
