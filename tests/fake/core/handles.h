// The handle database: protocols, who has them open, and notifications of new ones.
#pragma once

#include <functional>
#include <list>
#include <vector>

#include "platform/uefi/boot_services.h"
#include "tests/fake/core/binding.h"

namespace ovani::fake {

class Handles : public ServiceProvider<Handles> {
public:
    explicit Handles(efi::BootServices& boot);

    /// Every protocol installed so far, also those that are gone again: an announcement leaves its trace here.
    std::vector<Guid> installLog;
    size_t TimesInstalled(const Guid& protocol) const;

    /// Stand in for drivers. Without them no driver is found, and disconnecting succeeds.
    std::function<Status(efi::Handle controller)> onConnect;
    std::function<Status(efi::Handle controller)> onDisconnect;

    /// Makes installing this protocol fail.
    void RefuseInstall(const Guid& protocol) { refused_.push_back(protocol); }

private:
    struct Instance {
        efi::Handle handle;
        Guid protocol;
        void* interface;
        uint64_t serial;
        std::vector<efi::OpenProtocolInformationEntry> users;
    };

    struct Registration {
        Guid protocol;
        efi::Event event;
        uint64_t lastSerial;
    };

    Status Install(efi::Handle* handle, const Guid* protocol, efi::InterfaceType type, void* interface);
    Status Reinstall(efi::Handle handle, const Guid* protocol, void* oldInterface, void* newInterface);
    Status Uninstall(efi::Handle handle, const Guid* protocol, void* interface);
    Status HandleProtocol(efi::Handle handle, const Guid* protocol, void** interface);
    Status Open(efi::Handle handle, const Guid* protocol, void** interface, efi::Handle agent, efi::Handle controller,
                uint32_t attributes);
    Status Close(efi::Handle handle, const Guid* protocol, efi::Handle agent, efi::Handle controller);
    Status OpenInformation(efi::Handle handle, const Guid* protocol, efi::OpenProtocolInformationEntry** entries,
                           size_t* count);
    Status ProtocolsPerHandle(efi::Handle handle, Guid*** protocols, size_t* count);
    Status RegisterNotify(const Guid* protocol, efi::Event event, void** registration);
    Status LocateHandle(efi::LocateSearchType type, const Guid* protocol, void* key, size_t* size, efi::Handle* buffer);
    Status LocateHandleBuffer(efi::LocateSearchType type, const Guid* protocol, void* key, size_t* count,
                              efi::Handle** buffer);
    Status LocateProtocol(const Guid* protocol, void* registration, void** interface);
    Status LocateDevicePath(const Guid* protocol, const efi::DevicePath** path, efi::Handle* device);
    Status Connect(efi::Handle controller, efi::Handle* drivers, const efi::DevicePath* remaining, bool recursive);
    Status Disconnect(efi::Handle controller, efi::Handle driver, efi::Handle child);

    bool Exists(efi::Handle handle) const;
    Instance* Find(efi::Handle handle, const Guid& protocol);
    Instance* NextUnseen(void* registration);
    std::vector<efi::Handle> Search(efi::LocateSearchType type, const Guid* protocol, void* key);
    void Add(efi::Handle handle, const Guid& protocol, void* interface);

    std::list<Instance> instances_;
    std::list<Registration> registrations_;
    std::vector<Guid> refused_;
    uint64_t lastSerial_ = 0;
    uintptr_t lastHandle_ = 0x1000;
};

}  // namespace ovani::fake
