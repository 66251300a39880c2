// What the controls need to know of a question's opcode. Each accessor gives 0 for an opcode without that field, and
// for the empty opcode.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/forms/ifr_opcode.h"
#include "engine/forms/records.h"

namespace ovani {

/// Whether the opcode begins with an efi::IfrQuestion.
bool IfrIsQuestion(IfrOpcode opcode);

StringId IfrPromptToken(IfrOpcode opcode);  // questions and reset buttons
StringId IfrHelpToken(IfrOpcode opcode);    // those, and TEXT
StringId IfrTitleToken(IfrOpcode opcode);   // FORM_SET, FORM and SUBTITLE

/// The bounds of a NUMERIC, not sign-extended; the lengths in characters of a STRING or PASSWORD.
uint64_t IfrMinimum(IfrOpcode opcode);
uint64_t IfrMaximum(IfrOpcode opcode);
uint64_t IfrStep(IfrOpcode opcode);

/// The bytes that the value occupies; 0 for an ORDERED_LIST, whose options decide that.
size_t IfrStorageWidth(IfrOpcode opcode);
/// The same, and for an ORDERED_LIST the bytes of all its containers.
size_t IfrValueWidth(IfrOpcode opcode);

/// Where the value lies in the control's variable. This is the opcode's offset only for a buffer or EFI store.
inline size_t IfrQuestionOffset(const ControlRecord& control) { return control.valueOffset; }

/// The value of a ONE_OF_OPTION and its width: 2, 4 or 8 bytes for those number types, else 1.
uint64_t IfrOptionValue(IfrOpcode option);
size_t IfrOptionWidth(IfrOpcode option);

/// The value that the first EQ_ID_VAL compares in the innermost SUPPRESS_IF around `position`. `suppressIf` is the
/// outermost one.
std::optional<uint16_t> IfrSuppressIfValue(IfrOpcode suppressIf, IfrOpcode position);

}  // namespace ovani
