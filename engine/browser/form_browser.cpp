#include "engine/browser/form_browser.h"

#include "engine/browser/hosts.h"
#include "engine/browser/notice.h"
#include "engine/forms/dynamic_formsets.h"
#include "engine/forms/loader.h"
#include "engine/forms/tables.h"
#include "engine/hii/protocols.h"
#include "engine/questions/driver_call.h"
#include "engine/ui/application_host.h"
#include "engine/variables/cache.h"
#include "engine/variables/config_strings.h"
#include "engine/variables/hii_variable.h"
#include "platform/base/events.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/base/scope.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"
#include "platform/uefi/form_browser.h"
#include "platform/uefi/hii_config_routing.h"
#include "platform/uefi/simple_text_input.h"

namespace ovani {
namespace {

using efi::FormBrowser2Protocol;

// A key pressed in this setup must not send POST into setup a second time.
Status RunSetupInPost(SetupHost& setup, PostHost& post) {
    post.UpdateVersionStrings();
    const ScopedValue enterSetup(post.EnterSetupRequest(), post.EnterSetupRequest());
    post.StopHotKeyTimer();
    return setup.RunGraphicalSetup();
}

Status RunSetupOver(SetupHost& setup, std::span<const efi::HiiHandle> handles, const Guid* formset) {
    PostHost* post = Hosts().post;
    if (post) post->EnsureSignOn();

    SendFormSelection selection{{}, formset ? std::optional(*formset) : std::nullopt};
    for (const efi::HiiHandle handle : handles) {
        if (ExportFormset(handle)) selection.handles.push_back(handle);
    }
    if (selection.handles.empty()) return Status::NotFound;
    SetSendFormSelection(std::move(selection));
    const ScopeExit endSelection([] { SetSendFormSelection(std::nullopt); });

    if (!WorkingCache().Exists()) {
        VariableCacheFreeStored();
        RETURN_IF_FAILED(VariableCacheReload());
    }
    // The setup needs its timers and notifications, whatever priority the caller holds.
    const ApplicationTpl lowered;
    if (auto* input = System().conIn) input->Reset(input, false);
    return post ? RunSetupInPost(setup, *post) : setup.RunGraphicalSetup();
}

Status SendForm(FormBrowser2Protocol*, const efi::HiiHandle* handles, size_t handleCount, const Guid* formset,
                efi::FormId, const efi::ScreenDescriptor*, efi::BrowserActionRequest* request) {
    if (request) *request = efi::BrowserActionRequest::None;
    SetupHost* setup = Hosts().setup;
    if (!setup) return Status::Unsupported;
    if (CurrentUiApplication() || setup->IsRunning()) {
        ShowNotice(u"SendForm Unsupported", u"SendForm Not suppored Nestedly or from Valid Setup Context!");
        return Status::Unsupported;
    }
    const Status status =
        handles && handleCount != 0 ? RunSetupOver(*setup, {handles, handleCount}, formset) : Status::InvalidParameter;
    DiscardPackageNotifies();
    VariableCacheFreeStored();
    if (request && Changes().resetRequired) *request = efi::BrowserActionRequest::Reset;
    return status;
}

bool IsBufferStore(const VariableRecord& variable) { return !variable.flags.efiStore && !variable.flags.nameValue; }

// Two drivers may declare the same store; the caller's own comes first.
std::optional<uint32_t> FindNamedStore(const DriverCall& call, const Guid& guid, std::u16string_view name) {
    std::optional<uint32_t> found;
    for (uint32_t index = 0; index < Tables().variables.size(); ++index) {
        const VariableRecord& variable = Tables().variables[index];
        if (!IsBufferStore(variable) || variable.guid != guid || variable.name != name) continue;
        found = index;
        if (variable.handle == call.Handle()) break;
    }
    return found;
}

// The store of the question, or for a question without storage the first one that its driver keeps itself.
std::optional<uint32_t> FindStoreOfCall(const DriverCall& call) {
    const VariableRecord* own = call.Variable() ? Tables().Variable(*call.Variable()) : nullptr;
    if (own && !own->flags.cacheOnly) return call.Variable();
    for (uint32_t index = 0; call.Handle() && index < Tables().variables.size(); ++index) {
        const VariableRecord& variable = Tables().variables[index];
        if (variable.handle != call.Handle() || variable.size == 0 || variable.flags.cacheOnly) continue;
        if (IsBufferStore(variable) && !IsDirectNvramVariable(index, variable)) return index;
    }
    return std::nullopt;
}

// The answer begins behind the header, with "OFFSET=".
Status ExtractVariableConfig(const VariableRecord& variable, ByteSpan value, size_t& size, char16_t* results) {
    std::u16string request;
    RETURN_IF_FAILED(ConfigHdrBuild(variable, request));
    const size_t headerLength = request.size() + 1;
    ConfigAppendOffsetWidth(request, 0, value.size());

    auto* routing = Hii().configRouting;
    if (!routing) return Status::NotFound;
    PoolPtr<char16_t> config;
    const char16_t* progress = nullptr;
    RETURN_IF_FAILED(
        routing->BlockToConfig(routing, request.c_str(), value.data(), value.size(), config.Out(), &progress));
    std::u16string_view answer = ViewOf(config.Get());
    if (answer.size() < headerLength) return Status::DeviceError;
    answer.remove_prefix(headerLength);

    const size_t room = std::exchange(size, (answer.size() + 1) * sizeof(char16_t));
    if (room < size) return Status::BufferTooSmall;
    CopyText({results, answer.size() + 1}, answer);
    return Status::Success;
}

Status ApplyConfigResults(uint32_t index, size_t variableSize, std::u16string_view results) {
    const auto blocks = ConfigParseBlocks(std::u16string(u"&").append(results), variableSize);
    if (!blocks) return Status::InvalidParameter;
    for (const ConfigBlock& block : *blocks) RETURN_IF_FAILED(VariableFieldUpdate(index, block.offset, block.data));
    return Status::Success;
}

Status BrowserCallback(FormBrowser2Protocol*, size_t* size, char16_t* results, bool retrieve, const Guid* guid,
                       const char16_t* name) {
    const DriverCall* call = DriverCall::Current();
    if (!call) return Status::Unsupported;
    if (!size || (!results && (*size != 0 || !retrieve))) return Status::InvalidParameter;
    if (guid && !name) return Status::NotFound;
    const auto index = guid ? FindNamedStore(*call, *guid, name) : FindStoreOfCall(*call);
    if (!index) return Status::NotFound;

    const VariableRecord& variable = Tables().variables[*index];
    if (variable.flags.efiStore) return Status::InvalidParameter;
    if (variable.flags.nameValue) return Status::Unsupported;
    // The caller works on all that it declared, also when storage has less or nothing.
    Bytes value = WorkingCache().Exists() ? WorkingCache().Load(*index) : Bytes();
    value.resize(std::max<size_t>(value.size(), variable.size));
    if (value.empty() || !WorkingCache().Exists()) return Status::NotFound;
    return retrieve ? ExtractVariableConfig(variable, value, *size, results)
                    : ApplyConfigResults(*index, value.size(), results);
}

}  // namespace

FormBrowser2Protocol& FormBrowser() {
    static FormBrowser2Protocol browser{SendForm, BrowserCallback};
    return browser;
}

void TakeOverFormBrowser() {
    const auto handles = HandlesWith<FormBrowser2Protocol>();
    if (!handles.empty()) UninstallProtocol(handles.front(), *ProtocolOn<FormBrowser2Protocol>(handles.front()));
}

}  // namespace ovani
