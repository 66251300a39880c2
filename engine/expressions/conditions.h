// Whether a control is shown, grayed out or hidden, and whether the forms may be saved. Nothing is cached: ask again
// at every draw.
#pragma once

#include <optional>

#include "engine/forms/ifr_opcode.h"

namespace ovani {

struct ControlRecord;
struct PageRecord;

enum class ConditionResult : uint8_t { Shown = 0, Suppressed = 1, GrayedOut = 3, Inconsistent = 4, NoSubmit = 5 };

/// Also runs the READ and WRITE expressions of a question that has them.
ConditionResult EvaluateControlConditions(const ControlRecord& control);
/// Whether a condition around the control hides it whatever any value is: one that reads no question, storage, rule
/// or string, and holds.
bool IsHiddenForGood(const ControlRecord& control);
/// The conditions from `condition` on that enclose `opcode`, an option of the control for instance.
ConditionResult EvaluateConditionAt(const ControlRecord& control, IfrOpcode condition, IfrOpcode opcode);

/// The condition opcodes from `first` on whose scopes are still open at `opcode`, the outermost first.
std::vector<IfrOpcode> EnclosingConditions(IfrOpcode first, IfrOpcode opcode);

/// The bytes of the question's field as the expression of its DEFAULT gives them.
std::optional<Bytes> EvaluateDefaultExpression(const ControlRecord& control);

/// Both tell the user about the first condition that holds, and then return true.
bool PageInconsistencyCheck(const PageRecord& page);
bool NoSubmitCheck();

}  // namespace ovani
