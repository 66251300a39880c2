/*
 * Keeps the handle database of the fake firmware: a flat list of protocol instances, each with its
 * handle, interface, serial number and users. A handle has no record of its own and exists only
 * while an instance names it. New instances enter through Add(), which gives them rising serials
 * and signals the events registered for their protocol. The locate services read the same list
 * through Search() and NextUnseen(), which use the serials to tell what a registration has already
 * been shown.
 */
#include "tests/fake/core/handles.h"

#include <algorithm>

#include "platform/base/device_path.h"
#include "platform/base/events.h"
#include "platform/base/pool.h"
#include "tests/fake/firmware.h"

namespace ovani::fake {
namespace {

// The caller owns the buffer and frees it to the pool, so it gets a copy rather than a pointer
// into the vector.
template <typename T>
Status HandOut(const std::vector<T>& items, T** buffer, size_t* count) {
    *count = items.size();
    *buffer = static_cast<T*>(CopyToPool(BytesOfElements(items)));
    return *buffer ? Status::Success : Status::OutOfResources;
}

}  // namespace

Handles::Handles(efi::BootServices& boot) {
    boot.InstallProtocolInterface = Thunk<&Handles::Install>::Service;
    boot.ReinstallProtocolInterface = Thunk<&Handles::Reinstall>::Service;
    boot.UninstallProtocolInterface = Thunk<&Handles::Uninstall>::Service;
    boot.HandleProtocol = Thunk<&Handles::HandleProtocol>::Service;
    boot.OpenProtocol = Thunk<&Handles::Open>::Service;
    boot.CloseProtocol = Thunk<&Handles::Close>::Service;
    boot.OpenProtocolInformation = Thunk<&Handles::OpenInformation>::Service;
    boot.ProtocolsPerHandle = Thunk<&Handles::ProtocolsPerHandle>::Service;
    boot.RegisterProtocolNotify = Thunk<&Handles::RegisterNotify>::Service;
    boot.LocateHandle = Thunk<&Handles::LocateHandle>::Service;
    boot.LocateHandleBuffer = Thunk<&Handles::LocateHandleBuffer>::Service;
    boot.LocateProtocol = Thunk<&Handles::LocateProtocol>::Service;
    boot.LocateDevicePath = Thunk<&Handles::LocateDevicePath>::Service;
    boot.ConnectController = Thunk<&Handles::Connect>::Service;
    boot.DisconnectController = Thunk<&Handles::Disconnect>::Service;
}

// Counts installations and reinstallations over time, not present instances: uninstalling takes
// nothing out of the log.
size_t Handles::TimesInstalled(const Guid& protocol) const {
    return static_cast<size_t>(std::count(installLog.begin(), installLog.end(), protocol));
}

bool Handles::Exists(efi::Handle handle) const {
    return std::any_of(instances_.begin(), instances_.end(), [&](const Instance& i) { return i.handle == handle; });
}

Handles::Instance* Handles::Find(efi::Handle handle, const Guid& protocol) {
    for (Instance& instance : instances_) {
        if (instance.handle == handle && instance.protocol == protocol) return &instance;
    }
    return nullptr;
}

void Handles::Add(efi::Handle handle, const Guid& protocol, void* interface) {
    // Holds back notify functions up to the Notify level until the loop is done. They could
    // otherwise install or register something while registrations_ is being walked.
    const RaisedTpl lock(efi::Tpl::Notify);
    instances_.push_back({handle, protocol, interface, ++lastSerial_, {}});
    installLog.push_back(protocol);
    Events& events = Current().events;
    for (const Registration& registration : registrations_) {
        // Signalling a closed event would end the test, and the registration of one stays in the
        // list until the next RegisterNotify().
        if (registration.protocol == protocol && events.IsOpen(registration.event))
            events.SignalEvent(registration.event);
    }
}

Status Handles::Install(efi::Handle* handle, const Guid* protocol, efi::InterfaceType, void* interface) {
    if (!handle || !protocol) return Status::InvalidParameter;
    // A handle passed in must already exist and must not carry this protocol yet; a null handle
    // asks for a new one.
    if (*handle && (!Exists(*handle) || Find(*handle, *protocol))) return Status::InvalidParameter;
    // Refused before a handle number is given out, so a failure leaves both *handle and the
    // database unchanged.
    if (std::find(refused_.begin(), refused_.end(), *protocol) != refused_.end()) return Status::OutOfResources;
    if (!*handle) *handle = reinterpret_cast<efi::Handle>(lastHandle_ += 0x10);
    Add(*handle, *protocol, interface);
    return Status::Success;
}

// The replacement is a new instance with a new serial and no users, so registered events are
// signalled again. Add() is called directly because a handle whose only protocol was just removed
// no longer exists, and Install() would reject it.
Status Handles::Reinstall(efi::Handle handle, const Guid* protocol, void* oldInterface, void* newInterface) {
    RETURN_IF_FAILED(Uninstall(handle, protocol, oldInterface));
    Add(handle, *protocol, newInterface);
    return Status::Success;
}

Status Handles::Uninstall(efi::Handle handle, const Guid* protocol, void* interface) {
    if (!protocol || !Exists(handle)) return Status::InvalidParameter;
    const Instance* instance = Find(handle, *protocol);
    if (!instance || instance->interface != interface) return Status::NotFound;
    // Compares addresses so that exactly this instance goes. If it was the last one of its handle,
    // the handle is gone as well.
    instances_.remove_if([&](const Instance& other) { return &other == instance; });
    return Status::Success;
}

Status Handles::HandleProtocol(efi::Handle handle, const Guid* protocol, void** interface) {
    // Without an agent, Open() records no user, so these calls don't show up in OpenInformation().
    return Open(handle, protocol, interface, nullptr, nullptr, efi::kOpenByHandleProtocol);
}

Status Handles::Open(efi::Handle handle, const Guid* protocol, void** interface, efi::Handle agent,
                     efi::Handle controller, uint32_t attributes) {
    // A test open only asks whether the protocol is there, so it may pass a null interface pointer
    // and nothing is written through it.
    const bool onlyTests = attributes == efi::kOpenTestProtocol;
    if (!protocol || (!interface && !onlyTests) || !Exists(handle)) return Status::InvalidParameter;
    Instance* instance = Find(handle, *protocol);
    if (!onlyTests) *interface = instance ? instance->interface : nullptr;
    if (!instance) return Status::Unsupported;

    for (efi::OpenProtocolInformationEntry& user : instance->users) {
        const bool same =
            user.agentHandle == agent && user.controllerHandle == controller && user.attributes == attributes;
        // One driver at a time may hold the instance. If agent A has it open by driver, the same
        // open by A gives AlreadyStarted and one by agent B gives AccessDenied, while opens
        // without that attribute go on to the comparison below.
        if ((user.attributes & attributes & efi::kOpenByDriver) != 0)
            return same ? Status::AlreadyStarted : Status::AccessDenied;
        if (!same) continue;
        ++user.openCount;
        return Status::Success;
    }
    // Reached when no earlier open matches in agent, controller and attributes.
    if (agent) instance->users.push_back({agent, controller, attributes, 1});
    return Status::Success;
}

Status Handles::Close(efi::Handle handle, const Guid* protocol, efi::Handle agent, efi::Handle controller) {
    if (!protocol || !Exists(handle) || !Exists(agent)) return Status::InvalidParameter;
    Instance* instance = Find(handle, *protocol);
    const auto isCaller = [&](const auto& user) {
        return user.agentHandle == agent && user.controllerHandle == controller;
    };
    // Removes each entry of this agent and controller, whatever its attributes and open count: one
    // close ends an open that was counted three times.
    return instance && std::erase_if(instance->users, isCaller) != 0 ? Status::Success : Status::NotFound;
}

Status Handles::OpenInformation(efi::Handle handle, const Guid* protocol, efi::OpenProtocolInformationEntry** entries,
                                size_t* count) {
    const Instance* instance = Find(handle, *protocol);
    return instance ? HandOut(instance->users, entries, count) : Status::NotFound;
}

Status Handles::ProtocolsPerHandle(efi::Handle handle, Guid*** protocols, size_t* count) {
    std::vector<Guid*> found;
    for (Instance& instance : instances_) {
        // Inserting at the front lists the newest protocol first. The pointers lead into the
        // database itself, so they hold only as long as the protocol stays installed.
        if (instance.handle == handle) found.insert(found.begin(), &instance.protocol);
    }
    return found.empty() ? Status::InvalidParameter : HandOut(found, protocols, count);
}

// The key handed out is the address of the stored registration, which NextUnseen() casts back. The
// container must therefore keep its entries in place, and a key is dead once its entry is erased.
Status Handles::RegisterNotify(const Guid* protocol, efi::Event event, void** registration) {
    if (!protocol || !event || !registration) return Status::InvalidParameter;
    // Closing an event ends its registration, as the platform's does.
    Events& events = Current().events;
    std::erase_if(registrations_, [&](const Registration& old) { return !events.IsOpen(old.event); });
    // The search by this key starts with the instances that are there already; only the event waits for a new one.
    *registration = &registrations_.emplace_back(Registration{*protocol, event, 0});
    return Status::Success;
}

// Moves the registration forward by one instance per call. With matching serials 3, 5 and 8 and
// lastSerial at 3, it returns 5, then 8, then null. This relies on Add() appending, which keeps
// the list in serial order.
Handles::Instance* Handles::NextUnseen(void* key) {
    auto& registration = *static_cast<Registration*>(key);
    for (Instance& instance : instances_) {
        if (instance.protocol != registration.protocol || instance.serial <= registration.lastSerial) continue;
        registration.lastSerial = instance.serial;
        return &instance;
    }
    return nullptr;
}

std::vector<efi::Handle> Handles::Search(efi::LocateSearchType type, const Guid* protocol, void* key) {
    std::vector<efi::Handle> found;
    // A search by key yields at most one handle and uses it up, unlike the other searches, which
    // can be repeated with the same result.
    if (type == efi::LocateSearchType::ByRegisterNotify) {
        if (const Instance* instance = key ? NextUnseen(key) : nullptr) found.push_back(instance->handle);
        return found;
    }
    for (const Instance& instance : instances_) {
        const bool matches = type == efi::LocateSearchType::AllHandles || (protocol && instance.protocol == *protocol);
        // A handle with several protocols matches several times in a search for all handles, but
        // is listed once.
        if (matches && std::find(found.begin(), found.end(), instance.handle) == found.end())
            found.push_back(instance.handle);
    }
    return found;
}

Status Handles::LocateHandle(efi::LocateSearchType type, const Guid* protocol, void* key, size_t* size,
                             efi::Handle* buffer) {
    if (!size || (*size != 0 && !buffer)) return Status::InvalidParameter;
    const bool byKey = type == efi::LocateSearchType::ByRegisterNotify && key;
    const uint64_t seen = byKey ? static_cast<Registration*>(key)->lastSerial : 0;
    const std::vector<efi::Handle> found = Search(type, protocol, key);
    if (found.empty()) return Status::NotFound;
    // Stores the needed size whether or not the buffer is large enough, and compares the old one.
    // With three handles of 8 bytes and a size of 16, the caller gets BufferTooSmall and 24.
    if (std::exchange(*size, found.size() * sizeof(efi::Handle)) < found.size() * sizeof(efi::Handle)) {
        // Search() has already moved the key on; putting it back lets the retry with a larger
        // buffer find the same handle.
        if (byKey) static_cast<Registration*>(key)->lastSerial = seen;
        return Status::BufferTooSmall;
    }
    std::copy(found.begin(), found.end(), buffer);
    return Status::Success;
}

Status Handles::LocateHandleBuffer(efi::LocateSearchType type, const Guid* protocol, void* key, size_t* count,
                                   efi::Handle** buffer) {
    if (!count || !buffer) return Status::InvalidParameter;
    *count = 0;
    *buffer = nullptr;
    const std::vector<efi::Handle> found = Search(type, protocol, key);
    return found.empty() ? Status::NotFound : HandOut(found, buffer, count);
}

Status Handles::LocateProtocol(const Guid* protocol, void* registration, void** interface) {
    if (!protocol || !interface) return Status::InvalidParameter;
    // A temporary registration that has seen nothing finds the oldest instance. With a caller's
    // key, the protocol comes from the key and each call returns the next instance.
    Registration fromStart{*protocol, nullptr, 0};
    const Instance* instance = NextUnseen(registration ? registration : &fromStart);
    *interface = instance ? instance->interface : nullptr;
    return instance ? Status::Success : Status::NotFound;
}

Status Handles::LocateDevicePath(const Guid* protocol, const efi::DevicePath** path, efi::Handle* device) {
    const auto wanted = protocol && path ? DevicePath::Copy(*path) : std::nullopt;
    if (!wanted) return Status::InvalidParameter;
    size_t longest = 0;
    for (efi::Handle handle : Search(efi::LocateSearchType::ByProtocol, protocol, nullptr)) {
        const auto candidate = DevicePath::Of(handle);
        // Only a strictly longer match replaces the best one, so the first of equal paths wins.
        if (!candidate || !wanted->StartsWith(*candidate) || candidate->View().size() <= longest) continue;
        longest = candidate->View().size();
        *device = handle;
    }
    if (longest == 0) return Status::NotFound;
    // The size counts the end node, which is not part of the match. A match of 12 + 6 bytes of
    // nodes and a 4-byte end node has size 22, and *path moves on by 18 to the first unmatched
    // node, or to the end node after a full match.
    const size_t matched = longest - sizeof(efi::DevicePath);
    *path = reinterpret_cast<const efi::DevicePath*>(reinterpret_cast<const uint8_t*>(*path) + matched);
    return Status::Success;
}

Status Handles::Connect(efi::Handle controller, efi::Handle*, const efi::DevicePath*, bool) {
    if (!Exists(controller)) return Status::InvalidParameter;
    // Without a hook, connecting reports that no driver was found, while disconnecting below
    // succeeds with nothing to do.
    return onConnect ? onConnect(controller) : Status::NotFound;
}

Status Handles::Disconnect(efi::Handle controller, efi::Handle, efi::Handle) {
    if (!Exists(controller)) return Status::InvalidParameter;
    return onDisconnect ? onDisconnect(controller) : Status::Success;
}

}  // namespace ovani::fake
