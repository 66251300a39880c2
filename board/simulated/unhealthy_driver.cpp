#include "board/simulated/unhealthy_driver.h"

#include "platform/base/pool.h"
#include "platform/base/protocols.h"

namespace ovani::board {

UnhealthyDriver::UnhealthyDriver(efi::Handle controller)
    : DriverHealthProtocol{}, ComponentName2Protocol{}, controller_(controller) {
    GetHealthStatus = [](DriverHealthProtocol* protocol, efi::Handle asked, efi::Handle child,
                         efi::HealthStatus* statusOut, efi::HealthMessage** messagesOut, efi::HiiHandle* formOut) {
        const auto& self = *static_cast<UnhealthyDriver*>(protocol);
        if (child || (asked && asked != self.controller_)) return Status::Unsupported;
        return self.Report(statusOut, messagesOut, formOut);
    };
    Repair = [](DriverHealthProtocol* protocol, efi::Handle asked, efi::Handle, Status (*)(size_t, size_t)) {
        auto& self = *static_cast<UnhealthyDriver*>(protocol);
        if (asked != self.controller_) return Status::Unsupported;
        ++self.repairs;
        self.status = self.statusAfterRepair;
        return Status::Success;
    };

    supportedLanguages = "en-US";
    GetDriverName = [](ComponentName2Protocol*, const char*, const char16_t** name) {
        *name = u"Simulated RAID Driver";
        return Status::Success;
    };
    GetControllerName = [](ComponentName2Protocol*, efi::Handle, efi::Handle, const char*, const char16_t** name) {
        *name = u"RAID Volume 0";
        return Status::Success;
    };
}

Status UnhealthyDriver::Install(efi::Handle handle) {
    RETURN_IF_FAILED(InstallProtocol<efi::DriverHealthProtocol>(handle, *this));
    return InstallProtocol<efi::ComponentName2Protocol>(handle, *this);
}

Status UnhealthyDriver::Report(efi::HealthStatus* statusOut, efi::HealthMessage** messagesOut,
                               efi::HiiHandle* formOut) const {
    *statusOut = status;
    if (formOut) *formOut = form;
    if (messagesOut) {
        std::vector<efi::HealthMessage> list = messages;
        list.emplace_back();
        *messagesOut = static_cast<efi::HealthMessage*>(CopyToPool(BytesOfElements(list)));
    }
    return Status::Success;
}

}  // namespace ovani::board
