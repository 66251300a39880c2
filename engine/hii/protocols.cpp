#include "engine/hii/protocols.h"

#include "platform/base/protocols.h"
#include "platform/uefi/hii_config_access.h"
#include "platform/uefi/hii_config_routing.h"
#include "platform/uefi/hii_database.h"
#include "platform/uefi/hii_font.h"
#include "platform/uefi/hii_string.h"
#include "platform/uefi/unicode_collation.h"

namespace ovani {
namespace {

HiiProtocols protocols;
efi::HiiHandle engineHandle = nullptr;

template <typename Protocol>
void LocateOnce(Protocol*& protocol) {
    if (!protocol) protocol = LocateProtocol<Protocol>();
}

}  // namespace

const HiiProtocols& Hii() {
    LocateOnce(protocols.font);
    LocateOnce(protocols.database);
    LocateOnce(protocols.string);
    LocateOnce(protocols.configRouting);
    return protocols;
}

Status LocateHiiProtocols() {
    protocols = {};
    const HiiProtocols& hii = Hii();
    return hii.font && hii.database && hii.string && hii.configRouting ? Status::Success : Status::NotFound;
}

efi::UnicodeCollationProtocol* LocateUnicodeCollation() {
    if (auto* collation = LocateProtocol<efi::UnicodeCollationProtocol>()) return collation;
    return static_cast<efi::UnicodeCollationProtocol*>(LocateProtocol(efi::kUnicodeCollation1Guid));
}

efi::Handle PackageListDriver(efi::HiiHandle handle) {
    auto* database = Hii().database;
    efi::Handle driver = nullptr;
    return database && Succeeded(database->GetPackageListHandle(database, handle, &driver)) ? driver : nullptr;
}

efi::HiiConfigAccessProtocol* ConfigAccessOf(efi::HiiHandle handle) {
    const efi::Handle driver = PackageListDriver(handle);
    return driver ? ProtocolOn<efi::HiiConfigAccessProtocol>(driver) : nullptr;
}

efi::HiiHandle EngineHiiHandle() { return engineHandle; }

Status RegisterEngineStrings(efi::Handle image) {
    const auto* list = ProtocolOn<efi::HiiPackageListProtocol>(image);
    auto* database = Hii().database;
    if (!list || !database) return Status::NotFound;
    return database->NewPackageList(database, &list->header, nullptr, &engineHandle);
}

void UnregisterEngineStrings() {
    if (engineHandle) Hii().database->RemovePackageList(Hii().database, engineHandle);
    engineHandle = nullptr;
}

}  // namespace ovani
