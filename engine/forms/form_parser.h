// Turns the statements and questions of one form into the controls of its page.
#pragma once

#include "engine/forms/parse_context.h"
#include "engine/forms/variable_stores.h"

namespace ovani {

/// Knows the outermost SUPPRESS_IF, GRAY_OUT_IF or DISABLE_IF around the opcodes that a walk shows it, in order.
class ConditionTracker {
public:
    explicit ConditionTracker(IfrOpcode enclosing = {}) : outermost_(enclosing) {}

    void Visit(IfrOpcode opcode);
    IfrOpcode Outermost() const { return outermost_; }

private:
    IfrOpcode outermost_;
    IfrOpcode end_;
};

/// None for an opcode that makes no control.
std::optional<ControlType> ControlTypeOf(IfrOpcode opcode);
/// The END of a statement whose scope is its own, so that a check in there belongs to it; none for any other opcode.
/// A subtitle's scope holds further statements.
IfrOpcode OwnScopeEnd(IfrOpcode opcode);

/// `condition` encloses the whole form, if there is one. The page indexes in the controls are left to the caller.
void ParseControls(PageRecord& page, IfrOpcode form, IfrOpcode condition, const FormsetListEntry& formset,
                   VariableStores& stores, const ParseContext& context);

}  // namespace ovani
