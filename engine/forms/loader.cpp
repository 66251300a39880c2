#include "engine/forms/loader.h"

#include <algorithm>

#include "engine/forms/builtin_pages.h"
#include "engine/forms/dynamic_formsets.h"
#include "engine/forms/formset_parser.h"
#include "engine/forms/id_index.h"
#include "engine/forms/package.h"
#include "engine/forms/ref_targets.h"
#include "engine/forms/refresh_events.h"
#include "engine/hii/strings.h"
#include "engine/variables/cache.h"
#include "include/protocols/post_services.h"
#include "platform/base/debug.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/uefi/hii_database.h"
#include "platform/uefi/simple_text_output.h"

namespace ovani {
namespace {

constexpr uint64_t kFatalErrorSeconds = 20;
constexpr size_t kMaxPackageListSize = 64 << 20;

std::optional<SetupData> builtIn;
std::optional<SendFormSelection> sendFormSelection;

void ShowFatalParseError(std::u16string_view text) {
    const std::u16string message(text);
    auto* post = LocateProtocol<PostServicesProtocol>();
    efi::Event timer = nullptr;
    if (post && Succeeded(post->PostInfoBox(u" Unrecoverable Error", message.c_str(), kFatalErrorSeconds, &timer)))
        return;
    if (auto* console = System().conOut) console->OutputString(console, message.c_str());
}

ParseContext CurrentParseContext() {
    ParseContext context{
        .getString = [](efi::HiiHandle handle, StringId id) { return HiiGetString(handle, id); },
        .reportLimit = ShowFatalParseError,
        .parentPage = Tables().Page(ConfiguredParentPage) ? ConfiguredParentPage : kRootPage,
        .insideSendForm = sendFormSelection.has_value(),
        .requestedFormset = sendFormSelection ? sendFormSelection->formsetGuid : std::nullopt,
    };
    for (const FormsetInfoRecord& info : builtIn->tables.formsetInfos) context.builtInFormsets.push_back(info.guid);
    return context;
}

/// Calls `read(&bytes, buffer)` for the size and then for the content. Empty when it fails.
template <typename Element, typename Read>
std::vector<Element> ReadSized(Read read) {
    std::vector<Element> buffer(1);
    size_t size = 0;
    if (read(&size, buffer.data()) != Status::BufferTooSmall || size > kMaxPackageListSize) return {};
    buffer.resize(size / sizeof(Element));
    if (Failed(read(&size, buffer.data()))) return {};
    return buffer;
}

std::vector<efi::HiiHandle> ListFormsPackageLists() {
    auto* database = Hii().database;
    return ReadSized<efi::HiiHandle>([database](size_t* size, efi::HiiHandle* handles) {
        return database->ListPackageLists(database, efi::HiiPackageType::Forms, nullptr, size, handles);
    });
}

void CollectFormsets(EngineTables& tables) {
    for (const efi::HiiHandle handle : sendFormSelection ? sendFormSelection->handles : ListFormsPackageLists()) {
        if (tables.FindFormset(handle)) continue;
        if (auto package = ExportFormset(handle)) {
            SetFormsetPackage(tables.formsets.emplace_back(FormsetListEntry{.handle = handle}), std::move(package));
        }
    }
}

size_t CountPages(efi::HiiHandle handle) {
    const auto& pages = Tables().pages;
    return std::count_if(pages.begin(), pages.end(), [=](const PageRecord& page) { return page.handle == handle; });
}

void CreateRefreshEvents(efi::HiiHandle handle) {
    for (const PageRecord& page : Tables().pages) {
        if (page.handle != handle) continue;
        for (const ControlRecord& control : page.controls) {
            if (control.flags.refreshByEvent && Failed(CreateRefreshEvent(control))) {
                DebugPrint("Setup: question %u of form %u will not be refreshed\n", control.questionId, page.formId);
            }
        }
    }
}

}  // namespace

Status ParseSetupDataHeader(ByteSpan setupData, LayoutRecord layout) {
    builtIn = ReadSetupData(setupData);
    if (!builtIn) return Status::VolumeCorrupted;
    builtIn->tables.layout = layout;
    FreeParseTables();
    return Status::Success;
}

std::shared_ptr<const Bytes> ExportFormset(efi::HiiHandle handle) {
    auto* database = Hii().database;
    // A null handle would export every package list.
    if (!database || !handle) return nullptr;
    const Bytes list = ReadSized<uint8_t>(
        [=](size_t* size, uint8_t* buffer) { return database->ExportPackageLists(database, handle, size, buffer); });
    const auto package = FirstFormsPackage(list);
    if (!package) return nullptr;
    if (!IsWellFormedFormset(*package)) {
        DebugPrint("Setup: skipped the malformed forms of package list %g\n", *ReadAt<Guid>(list));
        return nullptr;
    }
    return std::make_shared<const Bytes>(ToBytes(*package));
}

void LoadFormset(FormsetListEntry& formset) {
    const bool reused = formset.handled;
    const Status status = reused ? Status::Success : ParseFormset(Tables(), formset, CurrentParseContext());
    ForgetIdIndex();
    CreateRefreshEvents(formset.handle);
    DebugPrint("Setup: form set %g %s: %u pages, %r\n", formset.info.guid, reused ? "reused" : "parsed",
               CountPages(formset.handle), status);
}

Status ParseAllFormsets() {
    if (!builtIn) return Status::NotReady;
    const RefreshHold hold;
    FreeParseTables();
    RETURN_IF_FAILED(LocateHiiProtocols());
    RETURN_IF_FAILED(RegisterPackageNotifies());

    EngineTables& tables = Tables();
    CollectFormsets(tables);
    BindBuiltInPages(tables, *builtIn, CurrentParseContext());
    ForgetIdIndex();
    for (FormsetListEntry& formset : tables.formsets) LoadFormset(formset);
    ResolveRefTargets(tables);

    GrowVariableCaches();
    PublishDynamicPageCount();
    return Status::Success;
}

void FreeParseTables() {
    UnregisterPackageNotifies();
    CloseAllRefreshEvents();
    Tables() = builtIn ? builtIn->tables : EngineTables();
    ForgetIdIndex();
}

void SetSendFormSelection(std::optional<SendFormSelection> selection) { sendFormSelection = std::move(selection); }

const SendFormSelection* CurrentSendFormSelection() { return sendFormSelection ? &*sendFormSelection : nullptr; }

}  // namespace ovani
