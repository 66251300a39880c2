// Opens the setup over every form set that the machine has, as a boot manager would before it boots, so that the
// whole setup can be driven where POST does not yet hand over to it. Runs again after every reset.
#include <vector>

#include "platform/base/debug.h"
#include "platform/base/protocols.h"
#include "platform/libc/image.h"
#include "platform/uefi/form_browser.h"
#include "tests/machine/probes/formset_handles.h"

namespace ovani {

Status ImageMain() {
    auto* browser = LocateProtocol<efi::FormBrowser2Protocol>();
    const std::vector<efi::HiiHandle> handles = FormsetHandles();
    if (!browser || handles.empty()) return Status::NotFound;
    DebugPrint("probe: entering setup over %d form sets\n", static_cast<int>(handles.size()));
    efi::BrowserActionRequest request = efi::BrowserActionRequest::None;
    const Status status = browser->SendForm(browser, handles.data(), handles.size(), nullptr, 0, nullptr, &request);
    DebugPrint("probe: setup left %r, request %d\n", status, static_cast<int>(request));
    return status;
}

}  // namespace ovani
