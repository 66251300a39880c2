#include "engine/browser/notice.h"

#include "include/protocols/post_services.h"
#include "platform/base/protocols.h"

namespace ovani {

bool ShowNotice(const std::u16string& title, const std::u16string& text) {
    const auto* services = LocateProtocol<PostServicesProtocol>();
    if (!services) return false;
    uint8_t button = 0;
    services->PostMessageBox(title.c_str(), text.c_str(), BoxType::Ok, &button);
    return true;
}

}  // namespace ovani
