#include "engine/variables/hii_variable.h"

#include "engine/forms/records.h"
#include "engine/hii/protocols.h"
#include "engine/questions/driver_call.h"
#include "engine/variables/config_strings.h"
#include "platform/base/device_path.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/base/scope.h"
#include "platform/base/strings.h"
#include "platform/uefi/form_browser.h"
#include "platform/uefi/hii_config_routing.h"

namespace ovani {
namespace {

// A network driver's store that must not be written back.
constexpr std::u16string_view kUndiStoreName = u"UndiNVData";
constexpr Guid kUndiStoreGuid = MakeGuid("A31ABB16-C627-475B-988E-7EE0776740F3");

// Drivers that act each time their store is written, even with the values that they gave: the HTTP boot driver
// adds a boot option, and the platform driver fixes the resolution of the next boot.
constexpr Guid kHttpBootStoreGuid = MakeGuid("4D20583A-7765-4E7A-8A67-DCDE74EE3EC5");
constexpr Guid kPlatformStoreGuid = MakeGuid("7235C51C-0C80-4CAB-87AC-3B084A6304B1");

// Drivers whose configuration strings name a store otherwise than their forms do: OVMF's platform driver answers
// "MainFormState" as unknown and takes only the name of the variable behind it.
struct StoreAlias {
    Guid guid;
    std::u16string_view formName;
    std::u16string_view configName;
};
constexpr StoreAlias kStoreAliases[] = {
    {kPlatformStoreGuid, u"MainFormState", u"PlatformConfig"},
};

std::u16string_view ConfigNameOf(const VariableRecord& record) {
    for (const StoreAlias& alias : kStoreAliases) {
        if (record.guid == alias.guid && record.name == alias.formName) return alias.configName;
    }
    return record.name;
}

constexpr std::u16string_view kDummyHeader = u"GUID=00000000000000000000000000000000&NAME=0000&PATH=00&";

const VariableRecord* recordBeingRead = nullptr;

template <typename Protocol>
Status Extract(Protocol* protocol, const std::u16string& request, PoolPtr<char16_t>& results) {
    if (!protocol) return Status::Unsupported;
    const char16_t* progress = nullptr;
    const Status status = protocol->ExtractConfig(protocol, request.c_str(), &progress, results.Out());
    // A driver that fails need not leave a pointer that can be freed.
    if (Failed(status)) results.Release();
    return status;
}

bool MustNotBeWritten(const VariableRecord& record, ByteSpan data) {
    if (record.name == kUndiStoreName && record.guid == kUndiStoreGuid) return true;
    Bytes stored;
    const bool actsOnEveryWrite = record.guid == kHttpBootStoreGuid || record.guid == kPlatformStoreGuid;
    return actsOnEveryWrite && Succeeded(HiiVariableRead(record, 0, data.size(), stored)) && SameBytes(stored, data);
}

Status RetrieveBrowserData(efi::FormBrowser2Protocol& browser, const Guid& guid, const std::u16string& name,
                           std::u16string& config) {
    size_t size = 0;
    const Status probe = browser.BrowserCallback(&browser, &size, nullptr, true, &guid, name.c_str());
    if (probe != Status::BufferTooSmall) return Failed(probe) ? probe : Status::NotFound;
    std::u16string buffer(size / sizeof(char16_t), u'\0');
    RETURN_IF_FAILED(browser.BrowserCallback(&browser, &size, buffer.data(), true, &guid, name.c_str()));
    config = buffer.c_str();
    return Status::Success;
}

}  // namespace

Status ConfigHdrBuild(const VariableRecord& record, std::u16string& header) {
    const efi::Handle driver = PackageListDriver(record.handle);
    if (!driver) return Status::NotFound;
    const auto path = DevicePath::Of(driver);
    if (!path) return Status::Unsupported;
    header = ConfigHdrFormat(record.guid, ConfigNameOf(record), path->View());
    return Status::Success;
}

Status HiiVariableRead(const VariableRecord& record, size_t offset, size_t width, Bytes& value) {
    // A driver may ask the browser for its copy while it answers, and the browser may not have one yet.
    if (recordBeingRead == &record) return Status::NotReady;
    const ScopedValue reading(recordBeingRead, &record);

    std::u16string request;
    RETURN_IF_FAILED(ConfigHdrBuild(record, request));
    const DriverCall call(record.handle);
    PoolPtr<char16_t> results;
    std::optional<Bytes> parsed;
    if (record.flags.nameValue) {
        request.append(u"&").append(record.name);
        RETURN_IF_FAILED(Extract(ConfigAccessOf(record.handle), request, results));
        parsed = ConfigResultNamedValue(ViewOf(results.Get()), record.name, width);
    } else {
        ConfigAppendOffsetWidth(request, offset, width);
        RETURN_IF_FAILED(Extract(Hii().configRouting, request, results));
        parsed = ConfigResultBlock(ViewOf(results.Get()), width);
    }
    if (!parsed) return Status::NotFound;
    value = std::move(*parsed);
    return Status::Success;
}

Status HiiVariableWrite(const VariableRecord& record, ByteSpan data) {
    if (MustNotBeWritten(record, data)) return Status::Success;
    std::u16string response;
    RETURN_IF_FAILED(ConfigHdrBuild(record, response));
    if (record.flags.nameValue) {
        ConfigAppendNamedValue(response, record.name, data);
    } else {
        ConfigAppendBlock(response, data);
    }
    return RouteConfiguration(record.handle, response);
}

Status RouteConfiguration(efi::HiiHandle formset, const std::u16string& configuration) {
    auto* routing = Hii().configRouting;
    if (!routing) return Status::NotReady;
    const DriverCall call(formset);
    const char16_t* progress = nullptr;
    return routing->RouteConfig(routing, configuration.c_str(), &progress);
}

Status HiiSetBrowserData(ByteSpan block, const Guid& guid, std::u16string_view name) {
    auto* browser = LocateProtocol<efi::FormBrowser2Protocol>();
    auto* routing = Hii().configRouting;
    if (!browser || !routing) return Status::NotFound;

    const std::u16string storeName(name);
    std::u16string current;
    RETURN_IF_FAILED(RetrieveBrowserData(*browser, guid, storeName, current));
    const std::u16string request = ConfigStripValues(std::u16string(kDummyHeader) + current);

    PoolPtr<char16_t> config;
    const char16_t* progress = nullptr;
    RETURN_IF_FAILED(
        routing->BlockToConfig(routing, request.c_str(), block.data(), block.size(), config.Out(), &progress));
    size_t size = (ViewOf(config.Get()).size() + 1) * sizeof(char16_t);
    return browser->BrowserCallback(browser, &size, config.Get(), false, &guid, storeName.c_str());
}

}  // namespace ovani
