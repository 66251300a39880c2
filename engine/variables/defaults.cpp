#include "engine/variables/defaults.h"

#include "engine/boot_order/order_edit.h"
#include "engine/core/hooks.h"
#include "engine/forms/loader.h"
#include "engine/forms/refresh_events.h"
#include "engine/forms/tables.h"
#include "engine/questions/callbacks.h"
#include "engine/variables/cache.h"
#include "engine/variables/nvar_store.h"
#include "engine/variables/password_fields.h"
#include "engine/variables/storage.h"
#include "include/variables/password_record.h"
#include "platform/base/scope.h"
#include "platform/base/variables.h"

namespace ovani {
namespace {

constexpr Guid kDefaultImagesGuid = MakeGuid("4599D26F-1A11-49B8-B91F-858745CFF824");
constexpr Guid kDefaultBootOrderGuid = MakeGuid("45CF35F6-0D6E-4D04-856A-0370A5B16F53");
constexpr Guid kDefaultDriverOrderGuid = MakeGuid("DE788BED-B6E2-4290-BDC8-2ABB65D62178");
constexpr Guid kDefaultLegacyDevOrderGuid = MakeGuid("3C4EAD08-45AE-4315-8D15-A60EAA8CAF69");

Bytes savedLanguage;

bool HasFormDefault(const ControlRecord& control) {
    return control.opcode && control.DefaultWidth() != 0 && control.variable < Tables().variables.size() &&
           control.variable != var::kLanguage && !var::IsOrder(control.variable);
}

void WriteFormDefaults(const ControlRecord& control) {
    ManufacturingDefaults().Write(control.variable, control.valueOffset, control.manufacturingDefault);
    StandardDefaults().Write(control.variable, control.valueOffset, control.standardDefault);
}

void DefaultsOverlayVariable(uint32_t index, const NvarStore& store, Bytes& entry) {
    const VariableRecord& record = Tables().variables[index];
    const auto found = store.GetVariable(record.name, record.guid);
    if (!found || found->empty()) return;
    Bytes value = ToBytes(*found);
    if (index == var::kPasswords && entry.size() > kPasswordFieldsSize && value.size() > kPasswordFieldsSize) {
        CopyBytes(value, ByteSpan(entry).first(kPasswordFieldsSize));
    }
    if (entry.size() < value.size()) entry.resize(value.size());
    CopyBytes(entry, value);
}

void OverlayDefaultImage(std::u16string_view name, VariableCache& defaults) {
    const auto image = ReadVariable(name, kDefaultImagesGuid);
    if (!image) return;
    const NvarStore store(*image);
    for (uint32_t index = 0; index < Tables().variables.size(); ++index) {
        DefaultsOverlayVariable(index, store, defaults.Entry(index));
    }
}

void BuildDefaultBuffers() {
    StandardDefaults().Clear();
    for (uint32_t index = 0; index < Tables().variables.size(); ++index) StandardDefaults().Load(index);
    ManufacturingDefaults() = StandardDefaults();

    for (const PageRecord& page : Tables().pages) {
        if (!page.IsLive()) continue;
        for (const ControlRecord& control : page.controls) {
            if (HasFormDefault(control)) WriteFormDefaults(control);
        }
    }
    OverlayDefaultImage(u"StdDefaults", StandardDefaults());
    OverlayDefaultImage(u"MfgDefaults", ManufacturingDefaults());
}

// The fail-safe defaults hold no orders, so loading them leaves the orders alone.
void SetDefaultOrder(uint32_t index, Bytes order) {
    if (index >= Tables().variables.size()) return;
    StandardDefaults().Entry(index) = std::move(order);
    ManufacturingDefaults().Entry(index).clear();
}

void BuildDefaultOrders() {
    const auto read = [](std::u16string_view name, const Guid& guid) {
        return ReadVariable(name, guid).value_or(Bytes());
    };
    SetDefaultOrder(var::kBootOrder, read(u"DefaultBootOrder", kDefaultBootOrderGuid));
    SetDefaultOrder(var::kDriverOrder, read(u"DefaultDriverOrder", kDefaultDriverOrderGuid));
    SetDefaultOrder(var::kLegacyDevOrder,
                    DefaultLegacyDevOrderAlign(read(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid)));
}

Status CreatePasswordVariable() {
    if (VariableRead(var::kPasswords).size() >= sizeof(PasswordRecord)) return Status::Success;
    Bytes record = VariableCacheCopy(var::kPasswords);
    record.resize(sizeof(PasswordRecord));
    RETURN_IF_FAILED(VariableWrite(var::kPasswords, record));
    StandardDefaults().Reload(var::kPasswords);
    ManufacturingDefaults().Reload(var::kPasswords);
    return Status::Success;
}

}  // namespace

Status BuildDefaults() {
    if (Tables().variables.empty()) return Status::NotFound;
    const RefreshHold hold;
    BuildDefaultBuffers();
    BuildDefaultOrders();
    savedLanguage = VariableRead(var::kLanguage);
    HookCallAll(hook::kDefaultsBuilt);
    return Status::Success;
}

void PageDefaultsApply(const PageRecord& page, size_t oldVariableCount) {
    for (const ControlRecord& control : page.controls) {
        if (!HasFormDefault(control)) continue;
        WriteFormDefaults(control);
        // A driver that arrives late keeps what it has stored, or the next save would reset its settings.
        if (control.variable >= oldVariableCount && ReadFromStorage(control.variable).empty()) {
            WorkingCache().Write(control.variable, control.valueOffset, control.standardDefault);
        }
    }
}

Status InitSetupVariables() {
    const ScopeExit freeStoredCopy(VariableCacheFreeStored);
    RETURN_IF_FAILED(ParseAllFormsets());
    CallbackAllControls(CallbackAction::FormOpen);
    RETURN_IF_FAILED(BuildDefaults());
    RETURN_IF_FAILED(VariableCacheReload(&StandardDefaults()));
    CallbackAllControls(CallbackAction::Retrieve);
    return CreatePasswordVariable();
}

Bytes& SavedLanguage() { return savedLanguage; }

}  // namespace ovani
