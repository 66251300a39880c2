// A question's value and options as widgets take them, and the way of a widget's value back into the edit cache.
#pragma once

#include "engine/forms/records.h"
#include "gui/controls/value.h"
#include "platform/uefi/types.h"

namespace ovani {

/// The string that names a control: a subtitle's or text's own, or a question's prompt.
efi::StringId PromptToken(const ControlRecord& control);

DisplayBase NumberBase(const ControlRecord& control);
GuiValueType QuestionValueType(const ControlRecord& control);
OptionSet QuestionOptionSet(const ControlRecord& control);

/// A one-of gives the index of its option. If its stored value is none of them, its default or else its lowest option
/// is written into the cache.
GuiValue ReadQuestionValue(const ControlRecord& control);

/// Stores the value and runs the form's callback; after a refusal the cache holds the old value. For an
/// ordered list the value is the position of the entry that is to come first.
Status CommitQuestionValue(const ControlRecord& control, const GuiValue& value);

/// Shows strings from now on in the language that the edit cache holds.
void AdoptChosenLanguage();

/// Whether choosing one of the question's options deletes that boot or driver option.
bool IsDeletionQuestion(const ControlRecord& control);

}  // namespace ovani
