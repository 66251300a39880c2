// The HII handles of every form set on the machine, for drivers that open the setup over all of them.
#pragma once

#include <vector>

#include "platform/base/protocols.h"
#include "platform/uefi/hii_database.h"

namespace ovani {

inline std::vector<efi::HiiHandle> FormsetHandles() {
    auto* database = LocateProtocol<efi::HiiDatabaseProtocol>();
    if (!database) return {};
    size_t size = 0;
    if (database->ListPackageLists(database, efi::HiiPackageType::Forms, nullptr, &size, nullptr) !=
        Status::BufferTooSmall)
        return {};
    std::vector<efi::HiiHandle> handles(size / sizeof(efi::HiiHandle));
    if (Failed(database->ListPackageLists(database, efi::HiiPackageType::Forms, nullptr, &size, handles.data())))
        return {};
    handles.resize(size / sizeof(efi::HiiHandle));
    return handles;
}

}  // namespace ovani
