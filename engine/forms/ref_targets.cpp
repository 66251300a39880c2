#include "engine/forms/ref_targets.h"

#include <algorithm>

#include "engine/forms/form_tree.h"
#include "engine/hii/strings.h"
#include "platform/base/device_path.h"

namespace ovani {
namespace {

/// The first page of the driver whose device path has the text of that string.
PageRecord* FindPageOfDriver(EngineTables& tables, efi::HiiHandle handle, StringId devicePath) {
    const std::u16string wanted = GetString(handle, devicePath);
    if (wanted.empty()) return nullptr;
    efi::HiiHandle tried = nullptr;
    for (PageRecord& page : tables.pages) {
        if (!page.IsLive() || page.handle == tried) continue;
        if (DriverDevicePathText(page.handle) == wanted) return &page;
        tried = page.handle;
    }
    return nullptr;
}

PageRecord* FindPageOfFormset(EngineTables& tables, const Guid& formset, uint16_t formId) {
    return formset == Guid{} ? nullptr : tables.FindPageByFormsetAndForm(formset, formId);
}

/// A REF without a form id has its target in its value.
void ResolveFromValue(EngineTables& tables, ControlRecord& ref) {
    if (ref.DefaultWidth() != sizeof(efi::IfrRefValue)) return;
    const auto value = *ReadAt<efi::IfrRefValue>(ref.standardDefault);
    const PageRecord* target = value.devicePath != 0 ? FindPageOfDriver(tables, ref.handle, value.devicePath)
                                                     : FindPageOfFormset(tables, value.formsetGuid, value.formId);
    const auto isWanted = [&value](const ControlRecord& control) { return control.questionId == value.questionId; };
    const bool found = target && std::any_of(target->controls.begin(), target->controls.end(), isWanted);
    ref.destination = found ? target->index : ref.page;
    ref.targetQuestionId = found ? value.questionId : ref.prompt;
}

/// Several drivers may publish the same form set, one for each network card for instance, so the handle decides first.
PageRecord* FindPageOfOwnFormset(EngineTables& tables, const ControlRecord& ref, uint16_t formId) {
    const PageRecord* parsed = tables.Page(ref.destination);
    if (parsed && parsed->handle == ref.handle && parsed->formId == formId) return tables.Page(ref.destination);
    return tables.FindPageByFormsetAndForm(tables.FormsetOf(tables.pages[ref.page]).guid, formId);
}

}  // namespace

void ResolveRefTarget(EngineTables& tables, ControlRecord& control) {
    if (!control.handle || !control.opcode.Is(efi::IfrOp::Ref) || control.page == kRootPage) return;
    if (control.opcode.Length() < efi::kIfrRefLength) return ResolveFromValue(tables, control);

    const auto ref = control.opcode.As<efi::IfrRef>();
    const Guid& ownGuid = tables.FormsetOf(tables.pages[control.page]).guid;
    const bool namesFormset = control.opcode.Length() >= efi::kIfrRef3Length && ref.formsetGuid != ownGuid;
    PageRecord* target = namesFormset ? FindPageOfFormset(tables, ref.formsetGuid, ref.formId) : nullptr;
    // Going back from the target leads here, unless that would close a loop.
    if (target && !IsWithin(tables, control.page, target->index)) target->parent = control.page;

    if (control.opcode.Length() >= efi::kIfrRef4Length && ref.devicePath != 0) {
        target = FindPageOfDriver(tables, control.handle, ref.devicePath);
        control.destination = control.page;
    } else if (!target) {
        target = FindPageOfOwnFormset(tables, control, ref.formId);
    }
    if (target) control.destination = target->index;
}

void ResolveRefTargets(EngineTables& tables) {
    for (PageRecord& page : tables.pages) {
        for (ControlRecord& control : page.controls) ResolveRefTarget(tables, control);
    }
}

std::optional<std::u16string> DriverDevicePathText(efi::HiiHandle handle) {
    const efi::Handle driver = PackageListDriver(handle);
    const auto path = driver ? DevicePath::Of(driver) : std::nullopt;
    if (!path) return std::nullopt;
    return path->ToText();
}

}  // namespace ovani
