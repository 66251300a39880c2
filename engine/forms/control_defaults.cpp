#include "engine/forms/control_defaults.h"

#include "engine/expressions/conditions.h"
#include "engine/forms/tables.h"
#include "engine/variables/cache.h"

namespace ovani {
namespace {

// A reset button for this store also makes a computed default the standard one.
constexpr uint16_t kRememberedDefaultId = 1;

bool SameStore(uint16_t a, uint16_t b) { return static_cast<uint8_t>(a) == static_cast<uint8_t>(b); }

}  // namespace

Status BuildDefaultsFromControls(VariableCache& cache, uint16_t defaultId) {
    RETURN_IF_FAILED(VariableCacheBuild(cache));
    for (const PageRecord& page : Tables().pages) {
        if (!page.IsLive()) continue;
        for (const ControlRecord& control : page.controls) {
            const VariableRecord* variable = Tables().Variable(control.variable);
            if (control.DefaultWidth() == 0 || !variable || IsDirectNvramVariable(control.variable, *variable))
                continue;
            cache.Write(control.variable, control.valueOffset,
                        defaultId == kManufacturingDefaultId ? control.manufacturingDefault : control.standardDefault);
        }
    }
    return Status::Success;
}

Status LoadPageDefaults(const ControlRecord& button, uint16_t defaultId) {
    const PageRecord* page = Tables().Page(button.page);
    if (!page || !page->IsLive()) return Status::Unsupported;

    Status status = Status::Success;
    for (const ControlRecord& control : page->controls) {
        if (control.variable == kNoVariable) continue;
        for (const DefaultEntry& entry : control.defaults) {
            if (SameStore(entry.id, defaultId))
                status = VariableFieldSet(control.variable, control.valueOffset, entry.value);
        }
        const auto computed = control.flags.expressionDefault ? EvaluateDefaultExpression(control) : std::nullopt;
        if (!computed) continue;
        status = VariableFieldSet(control.variable, control.valueOffset, *computed);
        if (defaultId == kRememberedDefaultId)
            StandardDefaults().Write(control.variable, control.valueOffset, *computed);
    }
    return status;
}

}  // namespace ovani
