// Logs what a driver that starts after ours finds of its protocols.
#include "include/protocols/post_services.h"
#include "platform/base/debug.h"
#include "platform/base/protocols.h"
#include "platform/libc/image.h"
#include "platform/uefi/form_browser.h"

namespace ovani {

Status ImageMain() {
    const auto post = HandlesWith<PostServicesProtocol>();
    const auto logo = HandlesWith<BootLogoInvalidateProtocol>();
    const auto browsers = HandlesWith<efi::FormBrowser2Protocol>();
    DebugPrint("protocols: %u POST, %u logo, %u browser, %a\n", post.size(), logo.size(), browsers.size(),
               post == logo && post == browsers ? "on one handle" : "apart");
    return Status::Success;
}

}  // namespace ovani
