#include "board/forms/form_driver.h"

#include "platform/base/debug.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/base/strings.h"
#include "platform/base/variables.h"
#include "platform/uefi/form_browser.h"
#include "platform/uefi/hii_config_routing.h"
#include "platform/uefi/hii_database.h"
#include "platform/uefi/hii_string.h"

namespace ovani::board {
namespace {

constexpr char kFallbackLanguage[] = "en-US";
/// The browser's answers come without a header, and the routing's conversions insist on one.
constexpr std::u16string_view kAnyHeader = u"GUID=00000000000000000000000000000000&NAME=0000&PATH=00&";

/// How every configuration string of this variable begins.
std::u16string HeaderStart(const FormVariable& variable) {
    std::u16string header = u"GUID=";
    for (const uint8_t byte : BytesOf(variable.guid)) header += Format(u"%02x", byte);
    header += u"&NAME=";
    for (const char16_t character : variable.name) header += Format(u"%04x", static_cast<uint16_t>(character));
    return header + u"&PATH=";
}

/// The defaults stand in for a variable that is missing or has another size.
Status ReadValue(const FormVariable& variable, Bytes& value) {
    const Status status = ReadVariable(variable.name, variable.guid, value);
    if (Failed(status) && status != Status::NotFound) return status;
    if (value.size() != variable.defaults.size()) value = variable.defaults;
    return Status::Success;
}

Status BlockToConfig(const std::u16string& request, ByteSpan block, char16_t** results) {
    auto* routing = LocateProtocol<efi::HiiConfigRoutingProtocol>();
    const char16_t* progress = nullptr;
    return routing->BlockToConfig(routing, request.c_str(), block.data(), block.size(), results, &progress);
}

Status ConfigToBlock(const char16_t* configuration, MutableByteSpan block) {
    auto* routing = LocateProtocol<efi::HiiConfigRoutingProtocol>();
    const char16_t* progress = nullptr;
    size_t size = block.size();
    return routing->ConfigToBlock(routing, configuration, block.data(), &size, &progress);
}

}  // namespace

Status FormDriver::Install(ByteSpan packageList, std::vector<FormVariable> variables) {
    auto* database = LocateProtocol<efi::HiiDatabaseProtocol>();
    if (!database || !LocateProtocol<efi::HiiStringProtocol>() || !LocateProtocol<efi::HiiConfigRoutingProtocol>())
        return Status::NotFound;
    const auto header = ReadAt<efi::HiiPackageListHeader>(packageList);
    if (!header || header->length != packageList.size()) return Status::VolumeCorrupted;

    variables_ = std::move(variables);
    // A full or failing store must not keep the user out of setup.
    if (const Status status = CreateVariables(variables_); Failed(status))
        DebugPrint("board: not all variables could be created: %r\n", status);

    access_.driver = this;
    access_.ExtractConfig = [](auto* self, auto... arguments) { return Of(self).ExtractConfig(arguments...); };
    access_.RouteConfig = [](auto* self, auto... arguments) { return Of(self).RouteConfig(arguments...); };
    access_.Callback = [](efi::HiiConfigAccessProtocol* self, efi::BrowserAction action, efi::QuestionId question,
                          uint8_t type, void* value, efi::BrowserActionRequest* next) {
        if (!next) return Status::InvalidParameter;
        return Of(self).Callback({action, question, static_cast<efi::IfrType>(type), value, *next});
    };
    path_ = DevicePath().Append(efi::kHardwareVendorNode, BytesOf(header->guid));
    RETURN_IF_FAILED(InstallProtocol(handle_, efi::DevicePath::kGuid, const_cast<efi::DevicePath*>(path_.Get())));
    RETURN_IF_FAILED(InstallProtocol<efi::HiiConfigAccessProtocol>(handle_, access_));
    const auto* list = reinterpret_cast<const efi::HiiPackageListHeader*>(packageList.data());
    return database->NewPackageList(database, list, handle_, &forms_);
}

Status FormDriver::Uninstall() {
    auto* database = LocateProtocol<efi::HiiDatabaseProtocol>();
    RETURN_IF_FAILED(database->RemovePackageList(database, std::exchange(forms_, nullptr)));
    RETURN_IF_FAILED(UninstallProtocol<efi::HiiConfigAccessProtocol>(handle_, access_));
    return UninstallProtocol(std::exchange(handle_, nullptr), efi::DevicePath::kGuid,
                             const_cast<efi::DevicePath*>(path_.Get()));
}

std::u16string FormDriver::GetString(StringId id) const {
    auto* strings = LocateProtocol<efi::HiiStringProtocol>();
    const std::string platform =
        AsciiFromBytes(ReadVariable(u"PlatformLang", efi::kGlobalVariableGuid).value_or(Bytes()));
    for (const char* language : {platform.c_str(), kFallbackLanguage}) {
        size_t size = 0;
        if (strings->GetString(strings, language, forms_, id, nullptr, &size, nullptr) != Status::BufferTooSmall)
            continue;
        std::u16string text(size / sizeof(char16_t), u'\0');
        if (Succeeded(strings->GetString(strings, language, forms_, id, text.data(), &size, nullptr)))
            return text.c_str();
    }
    return {};
}

void FormDriver::SetString(StringId id, const std::u16string& text) const {
    auto* strings = LocateProtocol<efi::HiiStringProtocol>();
    size_t size = 0;
    strings->GetLanguages(strings, forms_, nullptr, &size);
    std::string languages(size, '\0');
    if (Failed(strings->GetLanguages(strings, forms_, languages.data(), &size))) return;
    for (size_t start = 0; start < languages.size();) {
        const size_t end = std::min(languages.find(';', start), languages.size());
        strings->SetString(strings, forms_, id, languages.substr(start, end - start).c_str(), text.c_str(), nullptr);
        start = end + 1;
    }
}

const FormVariable* FormDriver::VariableOf(const char16_t* configuration) const {
    for (const FormVariable& variable : variables_) {
        const std::u16string start = HeaderStart(variable);
        if (EqualsIgnoringCase(ViewOf(configuration).substr(0, start.size()), start)) return &variable;
    }
    return nullptr;
}

// A null request, which asks for everything, finds nothing: the passwords are among the variables.
Status FormDriver::ExtractConfig(const char16_t* request, const char16_t** progress, char16_t** results) {
    if (!progress || !results) return Status::InvalidParameter;
    *progress = request;
    const FormVariable* variable = VariableOf(request);
    if (!variable) return Status::NotFound;

    Bytes value;
    RETURN_IF_FAILED(ReadValue(*variable, value));
    std::u16string ranges = request;
    if (ranges.find(u"&OFFSET=") == ranges.npos) ranges += Format(u"&OFFSET=0&WIDTH=%x", value.size());
    RETURN_IF_FAILED(BlockToConfig(ranges, value, results));
    *progress = request + ViewOf(request).size();
    return Status::Success;
}

Status FormDriver::RouteConfig(const char16_t* configuration, const char16_t** progress) {
    if (!configuration || !progress) return Status::InvalidParameter;
    *progress = configuration;
    const FormVariable* variable = VariableOf(configuration);
    if (!variable) return Status::NotFound;
    if (variable->keeper == Keeper::ReadOnly) return Status::WriteProtected;

    Bytes value;
    RETURN_IF_FAILED(ReadValue(*variable, value));
    RETURN_IF_FAILED(ConfigToBlock(configuration, value));
    RETURN_IF_FAILED(WriteVariable(variable->name, variable->guid, variable->attributes, value));
    *progress = configuration + ViewOf(configuration).size();
    return Status::Success;
}

Status FormDriver::ReadFromBrowser(const Guid& guid, const char16_t* name, MutableByteSpan value) {
    auto* browser = LocateProtocol<efi::FormBrowser2Protocol>();
    if (!browser) return Status::NotFound;
    size_t size = 0;
    if (browser->BrowserCallback(browser, &size, nullptr, true, &guid, name) != Status::BufferTooSmall)
        return Status::NotFound;
    std::u16string configuration(kAnyHeader);
    configuration.resize(kAnyHeader.size() + size / sizeof(char16_t));
    RETURN_IF_FAILED(browser->BrowserCallback(browser, &size, &configuration[kAnyHeader.size()], true, &guid, name));
    return ConfigToBlock(configuration.c_str(), value);
}

Status FormDriver::WriteToBrowser(const Guid& guid, const char16_t* name, ByteSpan value) {
    PoolPtr<char16_t> configuration;
    RETURN_IF_FAILED(
        BlockToConfig(Format(u"%sOFFSET=0&WIDTH=%x", kAnyHeader, value.size()), value, configuration.Out()));
    char16_t* ranges = configuration.Get() + kAnyHeader.size();
    size_t size = (ViewOf(ranges).size() + 1) * sizeof(char16_t);
    auto* browser = LocateProtocol<efi::FormBrowser2Protocol>();
    return browser->BrowserCallback(browser, &size, ranges, false, &guid, name);
}

}  // namespace ovani::board
