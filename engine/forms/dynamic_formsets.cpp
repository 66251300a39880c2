#include "engine/forms/dynamic_formsets.h"

#include <algorithm>

#include "engine/forms/id_index.h"
#include "engine/forms/ifr_accessors.h"
#include "engine/forms/loader.h"
#include "engine/forms/package.h"
#include "engine/forms/ref_targets.h"
#include "engine/forms/refresh_events.h"
#include "engine/forms/root_page.h"
#include "engine/forms/variable_stores.h"
#include "engine/hii/protocols.h"
#include "engine/questions/driver_call.h"
#include "engine/variables/cache.h"
#include "engine/variables/defaults.h"
#include "include/variables/dynamic_page_count.h"
#include "platform/base/debug.h"
#include "platform/base/events.h"
#include "platform/base/scope.h"
#include "platform/base/variables.h"
#include "platform/uefi/hii_database.h"

namespace ovani {
namespace {

using efi::HiiNotifyType;

/// All notifications for one handle since the last drain, folded into one. The package is exported only when the
/// notice is applied, so it is always the latest.
struct PackageNotice {
    efi::HiiHandle handle;
    bool registered = false;  // as a new package list, which may have the handle of one that is gone
    bool removed = false;     // at some time: an update removes the old package first
    bool present = false;     // after the last notification
};

// The database notifies at up to this level, so the queue is touched at no other.
constexpr efi::Tpl kQueueTpl = efi::Tpl::Notify;

std::vector<PackageNotice> queue;
std::vector<efi::Handle> registrations;
FormsetListener* listener = nullptr;
bool draining = false;

Status OnFormsPackageNotify(efi::HiiPackageType, const Guid*, const efi::HiiPackageHeader*, efi::HiiHandle handle,
                            HiiNotifyType type) {
    const RaisedTpl lock(kQueueTpl);
    auto notice = std::find_if(queue.begin(), queue.end(), [=](const PackageNotice& n) { return n.handle == handle; });
    if (notice == queue.end()) notice = queue.insert(notice, {handle});
    notice->registered |= type == HiiNotifyType::New;
    notice->removed |= type == HiiNotifyType::Remove;
    notice->present = type != HiiNotifyType::Remove;
    return Status::Success;
}

std::optional<PackageNotice> TakeOldestNotice() {
    const RaisedTpl lock(kQueueTpl);
    if (queue.empty()) return std::nullopt;
    const PackageNotice notice = queue.front();
    queue.erase(queue.begin());
    return notice;
}

void RemoveDynamicFormset(FormsetListEntry& formset) {
    CloseRefreshEvents(formset.handle);
    RemoveRootRefs(Tables(), formset.handle);
    for (PageRecord& page : Tables().pages) {
        if (page.handle != formset.handle) continue;
        if (listener) listener->OnPageRemoved(page);
        page.handle = nullptr;
        for (ControlRecord& control : page.controls) control.handle = nullptr;
    }
    formset.package = nullptr;
    ForgetIdIndex();
}

/// For a form set that is gone for good. A variable that it shared passes to a form set that still uses it.
void ForgetFormset(FormsetListEntry& formset) {
    EngineTables& tables = Tables();
    for (VariableRecord& variable : tables.variables) {
        if (variable.handle == formset.handle) variable.handle = nullptr;
    }
    for (const PageRecord& page : tables.pages) {
        for (const ControlRecord& control : page.controls) {
            VariableRecord* variable = tables.Variable(control.variable);
            if (variable && !variable->handle) variable->handle = control.handle;
        }
    }
    DebugPrint("Setup: form set %g removed\n", formset.info.guid);
    formset = {};
    ForgetIdIndex();
}

FormsetListEntry& EntryFor(efi::HiiHandle handle) {
    EngineTables& tables = Tables();
    FormsetListEntry* entry = tables.FindFormset(handle);
    if (!entry) entry = tables.FindFormset(nullptr);
    if (!entry) entry = &tables.formsets.emplace_back();
    entry->handle = handle;
    return *entry;
}

/// What a form set had before it was parsed again, to tell what came with the new package.
struct Possessions {
    std::vector<efi::HiiHandle> variableOwners;
    size_t localValueBytes = 0;

    explicit Possessions(const FormsetListEntry& formset) {
        for (const VariableRecord& variable : Tables().variables) variableOwners.push_back(variable.handle);
        for (const auto& value : formset.localValues) localValueBytes += value.width;
    }
};

/// A new question without a store starts from its default.
void InitializeLocalValues(const PageRecord& page, size_t firstNewOffset) {
    for (const ControlRecord& control : page.controls) {
        const VariableRecord* variable = Tables().Variable(control.variable);
        if (!variable || !HoldsLocalValues(*variable) || control.valueOffset < firstNewOffset) continue;
        Bytes value = control.standardDefault;
        value.resize(IfrValueWidth(control.opcode));
        WorkingCache().Write(control.variable, control.valueOffset, value);
    }
}

void UpdateVariableCaches(efi::HiiHandle handle, const Possessions& before) {
    const size_t oldCount = before.variableOwners.size();
    GrowVariableCaches();
    for (VariableIndex index = 0; index < oldCount; ++index) {
        // What the cache holds for a variable that had no owner is from an earlier driver, or nothing.
        const VariableRecord& variable = Tables().variables[index];
        const bool adopted = variable.handle == handle && !before.variableOwners[index];
        if (adopted && !IsDirectNvramVariable(index, variable)) VariableCacheRefresh(index);
    }
    for (const PageRecord& page : Tables().pages) {
        if (page.handle != handle) continue;
        PageDefaultsApply(page, oldCount);
        InitializeLocalValues(page, before.localValueBytes);
    }
}

void AddDynamicFormset(efi::HiiHandle handle, std::shared_ptr<const Bytes> package) {
    FormsetListEntry& formset = EntryFor(handle);
    const Possessions before(formset);
    SetFormsetPackage(formset, std::move(package));
    LoadFormset(formset);
    ResolveRefTargets(Tables());
    UpdateVariableCaches(handle, before);
}

/// The new version of a form whose page was removed, else the page under which its form set was listed.
PageIndex ReplacementFor(efi::HiiHandle handle, uint16_t formId) {
    for (const PageRecord& page : Tables().pages) {
        if (page.handle == handle && page.formId == formId) return page.index;
    }
    return ConfiguredParentPage;
}

void UpdateAfterFormsetChange(efi::HiiHandle handle, bool parsed, std::optional<uint16_t> removedShownForm) {
    PublishDynamicPageCount();
    if (listener && parsed) {
        listener->RebindPageItems();
        for (PageRecord& page : Tables().pages) {
            if (page.handle == handle) listener->BuildAdvancedPage(page);
        }
    }
    if (!removedShownForm) return;
    CurrentPageIndex = ReplacementFor(handle, *removedShownForm);
    if (listener) listener->ShowAdvancedPage(CurrentPageIndex);
}

bool Apply(const PackageNotice& notice) {
    FormsetListEntry* known = Tables().FindFormset(notice.handle);
    // SendForm's caller chose the form sets to show, and an update of another one does not add it to them.
    if (!known && !notice.registered && CurrentSendFormSelection()) return false;
    auto package = notice.present ? ExportFormset(notice.handle) : nullptr;
    const bool parsed = package != nullptr;
    if (!parsed && !(known && notice.removed)) return false;

    std::optional<uint16_t> removedShownForm;
    if (const PageRecord* shown = Tables().Page(CurrentPageIndex); shown && shown->handle == notice.handle) {
        removedShownForm = shown->formId;
    }
    if (known) RemoveDynamicFormset(*known);
    if (known && (!parsed || notice.registered)) ForgetFormset(*known);
    if (parsed) AddDynamicFormset(notice.handle, std::move(package));
    UpdateAfterFormsetChange(notice.handle, parsed, removedShownForm);
    return true;
}

}  // namespace

void SetFormsetListener(FormsetListener* newListener) { listener = newListener; }

Status RegisterPackageNotifies() {
    auto* database = Hii().database;
    for (const HiiNotifyType type : {HiiNotifyType::New, HiiNotifyType::Remove, HiiNotifyType::Add}) {
        efi::Handle registration = nullptr;
        RETURN_IF_FAILED(database->RegisterPackageNotify(database, efi::HiiPackageType::Forms, nullptr,
                                                         OnFormsPackageNotify, type, &registration));
        registrations.push_back(registration);
    }
    return Status::Success;
}

void UnregisterPackageNotifies() {
    for (const efi::Handle registration : registrations) {
        Hii().database->UnregisterPackageNotify(Hii().database, registration);
    }
    registrations.clear();
    DiscardPackageNotifies();
}

bool PackageNotifiesPending() {
    const RaisedTpl lock(kQueueTpl);
    return !queue.empty();
}

void DiscardPackageNotifies() {
    const RaisedTpl lock(kQueueTpl);
    queue.clear();
}

bool DrainPackageNotifies() {
    if (draining || InsideCallback() || !PackageNotifiesPending()) return false;
    const ScopedValue busy(draining, true);
    const RefreshHold hold;
    bool changed = false;
    // Applying a notice calls drivers, and one that updates its forms in every call must not keep the user waiting.
    for (size_t left = queue.size(); left > 0; --left) {
        if (const auto notice = TakeOldestNotice()) changed |= Apply(*notice);
    }
    return changed;
}

void PublishDynamicPageCount() {
    const auto& pages = Tables().pages;
    const uint64_t count =
        std::count_if(pages.begin(), pages.end(), [](const PageRecord& p) { return p.IsLive() && p.flags.runtimeTop; });
    WriteVariable(DynamicPageCount::kName, DynamicPageCount::kGuid, DynamicPageCount::kAttributes, BytesOf(count));
    if (Tables().Variable(var::kDynamicPageCount)) VariableCacheRefresh(var::kDynamicPageCount);
}

}  // namespace ovani
