// A driver that opens the graphical setup through Form Browser 2, as POST will, for the tests of what setup starts
// with: the flash utility of the boot modes and of the update request.
#include <vector>

#include "platform/base/debug.h"
#include "platform/base/protocols.h"
#include "platform/libc/image.h"
#include "platform/uefi/form_browser.h"
#include "platform/uefi/hii_database.h"

namespace ovani {

Status ImageMain() {
    auto* browser = LocateProtocol<efi::FormBrowser2Protocol>();
    auto* database = LocateProtocol<efi::HiiDatabaseProtocol>();
    if (!browser || !database) return Status::NotFound;
    std::vector<efi::HiiHandle> forms(64);
    size_t size = forms.size() * sizeof(efi::HiiHandle);
    RETURN_IF_FAILED(database->ListPackageLists(database, efi::HiiPackageType::Forms, nullptr, &size, forms.data()));
    forms.resize(size / sizeof(efi::HiiHandle));
    DebugPrint("probe: setup %r\n",
               browser->SendForm(browser, forms.data(), forms.size(), nullptr, 0, nullptr, nullptr));
    return Status::Success;
}

}  // namespace ovani
