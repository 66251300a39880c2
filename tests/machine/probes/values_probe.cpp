// Stands in for the driver's entry point: opens, edits, saves and closes the forms of the platform's own drivers, and
// reports which variables each step changed. The next boot restores the user's defaults that the first one stored.
#include <algorithm>

#include "driver/driver.h"
#include "engine/core/startup.h"
#include "engine/forms/dynamic_formsets.h"
#include "engine/forms/loader.h"
#include "engine/forms/tables.h"
#include "engine/questions/callbacks.h"
#include "engine/variables/defaults.h"
#include "engine/variables/save.h"
#include "platform/base/debug.h"
#include "platform/base/services.h"
#include "platform/base/variables.h"
#include "platform/libc/image.h"
#include "tests/machine/probes/form_steps.h"

namespace ovani {
namespace {

constexpr std::u16string_view kPlatformPage = u"OVMF Platform Configuration";

using Store = std::vector<std::pair<std::u16string, Bytes>>;

Store ReadLastingVariables() {
    Store store;
    for (const VariableName& variable : ListVariables()) {
        Bytes data;
        uint32_t attributes = 0;
        const bool read = Succeeded(ReadVariable(variable.name, variable.vendor, data, &attributes));
        if (read && (attributes & efi::kVariableNonVolatile)) store.emplace_back(variable.name, std::move(data));
    }
    return store;
}

template <typename Action>
void Step(const char* name, Action action) {
    const Store before = ReadLastingVariables();
    const Status status = action();
    DrainPackageNotifies();
    std::u16string changed;
    for (const auto& variable : ReadLastingVariables()) {
        if (std::find(before.begin(), before.end(), variable) == before.end()) changed += u" " + variable.first;
    }
    DebugPrint("%a: %r, changed [%s]\n", name, status, Trim(changed));
}

Status OpenSetup() {
    RETURN_IF_FAILED(ParseAllFormsets());
    CallbackAllControls(CallbackAction::FormOpen);
    RETURN_IF_FAILED(BuildDefaults());
    RETURN_IF_FAILED(VariableCacheReload(&StandardDefaults()));
    CallbackAllControls(CallbackAction::Retrieve);
    return Status::Success;
}

// Without a value, the control is a button.
Status Use(std::u16string_view prompt, ByteSpan value = {}, std::u16string_view page = {}) {
    const ControlRecord* control = FindControl(prompt, page);
    if (!control) return Status::NotFound;
    CurrentPageIndex = control->page;
    return value.empty() ? FormCallbackForControl(*control, CallbackAction::Changing)
                         : ChangeControlValue(*control, value);
}

// Reports the variables whose working values a restore of the user's defaults changes.
void RestoreUserDefaultsAndReport(const char* step) {
    std::vector<Bytes> before;
    for (uint32_t index = 0; index < Tables().variables.size(); ++index) before.push_back(VariableCacheCopy(index));
    RestoreUserDefaults();
    std::u16string changed;
    for (uint32_t index = 0; index < before.size(); ++index) {
        if (VariableCacheCopy(index) != before[index]) changed += u" " + Tables().variables[index].name;
    }
    DebugPrint("%a: changed [%s]\n", step, Trim(changed));
}

// The platform driver's form shows the resolution that it keeps as text, at the start of its store.
void ReportKeptResolution() {
    for (uint32_t index = 0; index < Tables().variables.size(); ++index) {
        if (Tables().variables[index].name != u"MainFormState") continue;
        const Bytes state = VariableCacheCopy(index);
        DebugPrint("kept resolution: %s\n",
                   TextFromBytes(ByteSpan(state).first(std::min<size_t>(state.size(), 32))).c_str());
    }
}

// The second boot finds the snapshot of the first.
Status RunAfterRestart() {
    Step("open after restart", OpenSetup);
    ReportKeptResolution();
    Step("other name", [] { return Use(u"iSCSI Initiator Name", BytesOf(u"iqn.2026-02.test:other")); });
    RestoreUserDefaultsAndReport("restore");
    RestoreUserDefaultsAndReport("restore again");
    Step("save restored", SaveAllVariables);
    DebugPrint("probe done\n");
    return Status::Success;
}

}  // namespace

Status ImageMain() {
    RETURN_IF_FAILED(StartDriver(ImageHandle()));
    if (!VariableRead(var::kUserDefaults).empty()) return RunAfterRestart();
    Step("open", OpenSetup);
    DebugPrint("values changed %u\n", Changes().valuesChanged);
    Step("close", [] { return SetupEngineCleanup(Status::Success); });
    Step("open again", OpenSetup);
    Step("save unedited", SaveAllVariables);
    Step("configured", [] { return Use(u"Configured", BytesOf(true)); });
    Step("address", [] { return Use(u"Local IP Address", BytesOf(u"10.0.2.20")); });
    Step("mask", [] { return Use(u"Local NetMask", BytesOf(u"255.255.255.0")); });
    Step("gateway", [] { return Use(u"Local Gateway", BytesOf(u"10.0.2.2")); });
    Step("commit", [] { return Use(u"Save Changes and Exit"); });
    Step("name", [] { return Use(u"iSCSI Initiator Name", BytesOf(u"iqn.2026-01.test:board")); });
    Step("disk size", [] { return Use(u"Size (Hex):", BytesOf(uint64_t{0x1000})); });
    Step("disk", [] { return Use(u"Create & Exit"); });
    // The second of the modes that the platform driver offers.
    Step("resolution", [] { return Use(u"Change Preferred Resolution for Next Boot", BytesOf(uint32_t{1})); });
    Step("commit resolution", [] { return Use(u"Commit Changes and Exit", {}, kPlatformPage); });
    Step("user defaults", SaveUserDefaults);
    Step("save", SaveAllVariables);
    Step("defaults", [] {
        ApplyDefaults(StandardDefaults());
        return Status::Success;
    });
    Step("save defaults", SaveAllVariables);
    DebugPrint("snapshot of %u bytes\n", VariableRead(var::kUserDefaults).size());
    Step("discard", [] { return DiscardChanges(); });
    DebugPrint("probe done\n");
    return Status::Success;
}

}  // namespace ovani
