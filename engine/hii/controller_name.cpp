#include "engine/hii/controller_name.h"

#include <span>

#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/component_name.h"

namespace ovani {
namespace {

std::optional<std::u16string> AskDriver(efi::Handle driver, efi::Handle controller, efi::Handle child) {
    struct Attempt {
        Guid protocol;
        const char* language;
    };
    static constexpr Attempt kAttempts[] = {
        {efi::ComponentName2Protocol::kGuid, "en-US"},
        {efi::ComponentName2Protocol::kGuid, "en"},
        {efi::kComponentName1Guid, "eng"},
    };
    for (const Attempt& attempt : kAttempts) {
        auto* names = static_cast<efi::ComponentName2Protocol*>(ProtocolOn(driver, attempt.protocol));
        const char16_t* name = nullptr;
        if (names && Succeeded(names->GetControllerName(names, controller, child, attempt.language, &name)) && name) {
            return name;
        }
    }
    return std::nullopt;
}

std::optional<std::u16string> AskUsersOf(const Guid& protocol, efi::Handle controller, efi::Handle child) {
    PoolPtr<efi::OpenProtocolInformationEntry> users;
    size_t count = 0;
    if (Failed(Boot().OpenProtocolInformation(controller, &protocol, users.Out(), &count))) return std::nullopt;
    for (const auto& user : std::span(users.Get(), count)) {
        const bool manages = child ? (user.attributes & efi::kOpenByChildController) && user.controllerHandle == child
                                   : (user.attributes & efi::kOpenByDriver) != 0;
        if (!manages) continue;
        if (auto name = AskDriver(user.agentHandle, controller, child)) return name;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::u16string> GetControllerName(efi::Handle controller, efi::Handle child) {
    PoolPtr<Guid*> protocols;
    size_t count = 0;
    if (Failed(Boot().ProtocolsPerHandle(controller, protocols.Out(), &count))) return std::nullopt;
    for (const Guid* protocol : std::span(protocols.Get(), count)) {
        // The users of Disk I/O are partition and file system drivers, which would name themselves and not the disk.
        if (*protocol == efi::DiskIoProtocol::kGuid) continue;
        if (auto name = AskUsersOf(*protocol, controller, child)) return name;
    }
    return std::nullopt;
}

}  // namespace ovani
