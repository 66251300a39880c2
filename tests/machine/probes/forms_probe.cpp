// Stands in for the driver's entry point: starts the engine, loads the platform's own form sets and makes their
// drivers update them, as a user would by opening their pages.
#include "driver/driver.h"
#include "engine/expressions/conditions.h"
#include "engine/expressions/evaluator.h"
#include "engine/forms/dynamic_formsets.h"
#include "engine/forms/form_tree.h"
#include "engine/forms/loader.h"
#include "engine/hii/strings.h"
#include "engine/questions/callbacks.h"
#include "engine/variables/cache.h"
#include "engine/variables/defaults.h"
#include "include/variables/dynamic_page_count.h"
#include "platform/base/debug.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"
#include "platform/base/variables.h"
#include "platform/libc/image.h"
#include "platform/uefi/hii_database.h"
#include "tests/machine/probes/form_steps.h"

namespace ovani {
namespace {

size_t CountControls(efi::HiiHandle handle) {
    size_t count = 0;
    for (const PageRecord& page : Tables().pages) count += page.handle == handle ? page.controls.size() : 0;
    return count;
}

/// Questions of other drivers that would edit the board's variable, and pages from which going back never ends.
size_t CountFaults(efi::HiiHandle handle, PageIndex top) {
    size_t faults = 0;
    for (const PageRecord& page : Tables().pages) {
        if (page.handle != handle) continue;
        faults += !IsWithin(Tables(), page.index, top);
        for (const ControlRecord& control : page.controls) faults += control.variable == var::kSetup;
    }
    return faults;
}

void Report(const char* stage) {
    for (const PageRecord& page : Tables().pages) {
        if (!page.IsLive() || !page.flags.runtimeTop) continue;
        DebugPrint("%a: '%s' has %u controls, %u faults\n", stage, GetString(page.handle, page.title),
                   CountControls(page.handle), CountFaults(page.handle, page.index));
    }
    const auto count = ReadVariableAs<uint64_t>(DynamicPageCount::kName, DynamicPageCount::kGuid);
    DebugPrint("%a: count %u\n", stage, count.value_or(0));
}

// The conditions of every control, as the pages would draw them.
void ReportExpressionWork() {
    for (const PageRecord& page : Tables().pages) {
        if (!page.IsLive()) continue;
        for (const ControlRecord& control : page.controls) EvaluateControlConditions(control);
    }
    DebugPrint("expressions: the largest took %lu of %lu\n", LargestExpressionWork(), kExpressionWorkBudget);
}

void Activate(std::u16string_view prompt) {
    const ControlRecord* control = FindControl(prompt);
    const Status status = control ? FormCallbackForControl(*control, CallbackAction::Changing) : Status::NotFound;
    DebugPrint("'%s': %r, tables changed: %u\n", prompt, status, DrainPackageNotifies());
}

void RemoveAndAddAgain(std::u16string_view prompt) {
    const ControlRecord* control = FindControl(prompt);
    if (!control) return;
    auto* database = Hii().database;
    const efi::HiiHandle handle = control->handle;
    const efi::Handle driver = PackageListDriver(handle);
    Bytes list(1 << 16);
    size_t size = list.size();
    database->ExportPackageLists(database, handle, &size, list.data());

    database->RemovePackageList(database, handle);
    DrainPackageNotifies();
    Report("removed");

    efi::HiiHandle added = nullptr;
    database->NewPackageList(database, reinterpret_cast<efi::HiiPackageListHeader*>(list.data()), driver, &added);
    DrainPackageNotifies();
    Report("added");
}

}  // namespace

Status ImageMain() {
    RETURN_IF_FAILED(StartDriver(ImageHandle()));
    RETURN_IF_FAILED(ParseAllFormsets());
    RETURN_IF_FAILED(BuildDefaults());
    RETURN_IF_FAILED(VariableCacheReload(&StandardDefaults()));
    Report("parsed");
    ReportExpressionWork();

    CallbackAllControls(CallbackAction::FormOpen);
    DrainPackageNotifies();
    Activate(u"Enter Configuration Menu");
    if (const ControlRecord* id = FindControl(u"VLAN ID")) ChangeControlValue(*id, BytesOf(uint16_t{5}));
    Activate(u"Add VLAN");
    Report("updated");
    DebugPrint("the new VLAN is %a\n", FindControl(u"VLAN ID:   5, Priority:0") ? "listed" : "missing");

    RemoveAndAddAgain(u"Create raw");
    DebugPrint("probe done\n");
    return Status::Success;
}

}  // namespace ovani
