// HII Database: the registry of every driver's package lists.
#pragma once

#include "platform/uefi/hii.h"

namespace efi {

/// Updating a list reports Remove before each replaced package goes, and Add after its successor has come.
enum class HiiNotifyType : size_t { New = 1, Remove = 2, Export = 4, Add = 8 };

using HiiPackageNotify = Status (*)(HiiPackageType packageType, const Guid* packageGuid,
                                    const HiiPackageHeader* package, HiiHandle handle, HiiNotifyType notifyType);

struct HiiDatabaseProtocol {
    static constexpr Guid kGuid = MakeGuid("EF9FC172-A1B2-4693-B327-6D32FC416042");

    Status (*NewPackageList)(HiiDatabaseProtocol* self, const HiiPackageListHeader* list, Handle driver,
                             HiiHandle* handle);
    Status (*RemovePackageList)(HiiDatabaseProtocol* self, HiiHandle handle);
    Status (*UpdatePackageList)(HiiDatabaseProtocol* self, HiiHandle handle, const HiiPackageListHeader* list);
    Status (*ListPackageLists)(HiiDatabaseProtocol* self, HiiPackageType type, const Guid* packageGuid,
                               size_t* bufferSize, HiiHandle* handles);
    Status (*ExportPackageLists)(HiiDatabaseProtocol* self, HiiHandle handle, size_t* bufferSize, void* buffer);
    Status (*RegisterPackageNotify)(HiiDatabaseProtocol* self, HiiPackageType type, const Guid* packageGuid,
                                    HiiPackageNotify notify, HiiNotifyType notifyType, Handle* registration);
    Status (*UnregisterPackageNotify)(HiiDatabaseProtocol* self, Handle registration);
    UnusedMember FindKeyboardLayouts;
    UnusedMember GetKeyboardLayout;
    UnusedMember SetKeyboardLayout;
    Status (*GetPackageListHandle)(HiiDatabaseProtocol* self, HiiHandle handle, Handle* driver);
};

}  // namespace efi
