#include "post/devices/driver_health.h"

#include <algorithm>

#include "engine/forms/tables.h"
#include "engine/hii/strings.h"
#include "engine/ui/application_host.h"
#include "include/protocols/post_services.h"
#include "platform/base/format.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/variables.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/driver_health.h"
#include "platform/uefi/form_browser.h"
#include "post/devices/names.h"
#include "strings/boot_manager.h"

namespace ovani {
namespace {

using efi::DriverHealthProtocol;
using efi::HealthStatus;

constexpr Guid kControllerCountGuid = MakeGuid("58279C2D-FB19-466E-B42E-CD437016DC25");
constexpr size_t kMaxMessages = 15;

struct Controller {
    efi::Handle handle = nullptr;  // null asks about the driver as a whole
    efi::Handle child = nullptr;
    HealthStatus status = HealthStatus::Healthy;
};

struct HealthReport {
    HealthStatus status = HealthStatus::Healthy;
    std::u16string messages;
    efi::HiiHandle form = nullptr;
};

efi::Handle currentDriver = nullptr;
std::vector<Controller> controllers;

efi::Handle HealthDriver(size_t n) {
    const std::vector<efi::Handle> drivers = HandlesWith<DriverHealthProtocol>();
    return n < drivers.size() ? drivers[n] : nullptr;
}

// The protocol is looked up for every call, since a driver can be unloaded while its page is open.
std::optional<HealthStatus> QueryStatus(efi::Handle driver, const Controller& controller) {
    auto* health = ProtocolOn<DriverHealthProtocol>(driver);
    HealthStatus status{};
    if (!health ||
        Failed(health->GetHealthStatus(health, controller.handle, controller.child, &status, nullptr, nullptr))) {
        return std::nullopt;
    }
    return status;
}

std::optional<HealthReport> QueryReport(const Controller& controller) {
    auto* health = ProtocolOn<DriverHealthProtocol>(currentDriver);
    HealthReport report;
    PoolPtr<efi::HealthMessage> list;
    if (!health || Failed(health->GetHealthStatus(health, controller.handle, controller.child, &report.status,
                                                  list.Out(), &report.form))) {
        return std::nullopt;
    }
    size_t count = 0;
    for (const efi::HealthMessage* message = list.Get(); message && message->strings && count < kMaxMessages;
         ++message) {
        if (message->text == kInvalidStringId) continue;
        report.messages += GetString(message->strings, message->text) + u'\n';
        ++count;
    }
    return report;
}

bool Repair(efi::Handle driver, const Controller& controller) {
    auto* health = ProtocolOn<DriverHealthProtocol>(driver);
    return health && Succeeded(health->Repair(health, controller.handle, controller.child, nullptr));
}

std::u16string WithStatus(std::u16string name, std::optional<HealthStatus> status) {
    constexpr const char16_t* kTexts[] = {u"Healthy", u"Repair Required",    u"Configuration Required",
                                          u"Failed",  u"Reconnect Required", u"Reboot Required"};
    if (!status || static_cast<size_t>(*status) >= std::size(kTexts)) return name;
    return Format(u"%s     %s", name, kTexts[static_cast<size_t>(*status)]);
}

// The driver's own name when `controller` has no handle. Always in the first language that the driver offers.
std::optional<std::u16string> ComponentName(efi::Handle driver, const Controller& controller) {
    auto* names = ProtocolOn<efi::ComponentName2Protocol>(driver);
    if (!names || !names->supportedLanguages) return std::nullopt;
    const std::string_view languages = names->supportedLanguages;
    const std::string language(languages.substr(0, languages.find(';')));
    const char16_t* name = nullptr;
    const Status status = controller.handle ? names->GetControllerName(names, controller.handle, controller.child,
                                                                       language.c_str(), &name)
                                            : names->GetDriverName(names, language.c_str(), &name);
    return Succeeded(status) && name ? std::optional<std::u16string>(name) : std::nullopt;
}

bool AddIfReported(Controller controller) {
    const std::optional<HealthStatus> status = QueryStatus(currentDriver, controller);
    if (status) controllers.push_back({controller.handle, controller.child, *status});
    return status.has_value();
}

// Whether the user chose "Ok".
bool ShowBox(const std::u16string& text, BoxType type) {
    auto* services = LocateProtocol<PostServicesProtocol>();
    uint8_t button = kSecondButton;
    return services && !text.empty() &&
           Succeeded(services->PostMessageBox(GetString(str::kDriverHealth).c_str(), text.c_str(), type, &button)) &&
           button == kFirstButton;
}

void OpenConfigurationForm(ControlRecord& row, efi::HiiHandle form) {
    auto& pages = Tables().pages;
    const auto page =
        std::find_if(pages.begin(), pages.end(), [form](const PageRecord& p) { return p.handle == form; });
    if (page == pages.end()) return;
    row.destination = page->index;
    page->flags.noTab = false;
    page->parent = row.page;
    if (UiApplicationHost* application = CurrentUiApplication()) application->ReloadAndShowPage(page->index);
}

void Reconnect(efi::Handle controller) {
    Boot().DisconnectController(controller, nullptr, nullptr);
    Boot().ConnectController(controller, nullptr, nullptr, true);
}

void RepairAllAndReset() {
    for (const Controller& controller : std::exchange(controllers, {})) {
        if (controller.status == HealthStatus::RepairRequired) Repair(currentDriver, controller);
    }
    Runtime().ResetSystem(efi::ResetType::Cold, Status::Success, 0, nullptr);
}

// Follows the drivers that have opened something on a handle, then those that have opened something on them.
bool IsRelatedToHealthDriver(efi::Handle device) {
    std::vector<efi::Handle> reached = HandlesWith<DriverHealthProtocol>();
    for (size_t next = 0; next < reached.size(); ++next) {
        for (const Guid& protocol : ProtocolsOn(reached[next])) {
            for (const auto& user : ProtocolUsers(reached[next], protocol)) {
                if ((user.attributes & (efi::kOpenByDriver | efi::kOpenByChildController)) == 0) continue;
                if (user.agentHandle == device || user.controllerHandle == device) return true;
                if (std::count(reached.begin(), reached.end(), user.agentHandle) == 0)
                    reached.push_back(user.agentHandle);
            }
        }
    }
    return false;
}

}  // namespace

std::optional<std::u16string> GetDriverHealthName(size_t n) {
    const efi::Handle driver = HealthDriver(n);
    if (!driver) return std::nullopt;
    std::optional<std::u16string> name = ComponentName(driver, {});
    if (!name) {
        const std::optional<DevicePath> path = DevicePath::Of(driver);
        name = path ? ShortDevicePathText(*path) : Format(u"Driver At Handle %x", driver);
    }
    return WithStatus(*name, QueryStatus(driver, {}));
}

Status SetDriverHealthControllerCount(size_t n) {
    controllers.clear();
    currentDriver = HealthDriver(n);
    const std::vector<efi::Handle> handles = AllHandles();
    for (const efi::Handle handle : handles) {
        if (!AddIfReported({handle})) continue;
        for (const efi::Handle child : handles) AddIfReported({handle, child});
    }
    return WriteVariable(u"DrvHealthCtrlCnt", kControllerCountGuid, efi::kVariableBootServiceAccess,
                         BytesOf(uint64_t{controllers.size()}));
}

std::optional<std::u16string> GetControllerHealthName(size_t n) {
    if (n >= controllers.size()) return std::nullopt;
    Controller& controller = controllers[n];
    const std::optional<HealthStatus> status = QueryStatus(currentDriver, controller);
    if (!status) return std::nullopt;
    controller.status = *status;
    return WithStatus(ComponentName(currentDriver, controller)
                          .value_or(Format(u"Controller %x Child %x", controller.handle, controller.child)),
                      status);
}

void ProcessControllerHealth(ControlRecord& row, size_t n) {
    if (n >= controllers.size()) return;
    const Controller controller = controllers[n];
    HealthStatus status = controller.status;
    if (status == HealthStatus::RepairRequired && !Repair(currentDriver, controller)) return;

    if (status != HealthStatus::ReconnectRequired && status != HealthStatus::RebootRequired) {
        const std::optional<HealthReport> report = QueryReport(controller);
        if (!report) return;
        if (status == HealthStatus::RepairRequired) status = controllers[n].status = report->status;
        ShowBox(report->messages, BoxType::Ok);
        if (status == HealthStatus::ConfigurationRequired && report->form) OpenConfigurationForm(row, report->form);
    }

    if (status == HealthStatus::ReconnectRequired) {
        if (ShowBox(GetString(str::kAskReconnectController), BoxType::OkCancel)) Reconnect(controller.handle);
    } else if (status == HealthStatus::RebootRequired) {
        if (ShowBox(GetString(str::kAskRebootSystem), BoxType::OkCancel)) RepairAllAndReset();
    }
}

Status RepairBootDeviceHealth(const DevicePath& path) {
    const std::optional<LocatedDevice> located = LocateDevice(efi::DevicePath::kGuid, path);
    if (!located) return Status::NotFound;
    const Controller device{located->handle};
    if (!IsRelatedToHealthDriver(device.handle)) return Status::Unsupported;

    const std::optional<HealthStatus> status = QueryStatus(device.handle, device);
    if (!status) return Status::Unsupported;
    if (!LocateProtocol<efi::FormBrowser2Protocol>()) return Status::NotFound;
    if (status == HealthStatus::RepairRequired && !Repair(device.handle, device)) return Status::Unsupported;
    return QueryStatus(device.handle, device) == HealthStatus::Healthy ? Status::Success : Status::Unsupported;
}

}  // namespace ovani
