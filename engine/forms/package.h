// FORMS packages as they come out of the HII database, and the one check that lets the parser trust their shape.
#pragma once

#include <optional>

#include "engine/forms/records.h"

namespace ovani {

/// The first FORMS package of an exported package list.
std::optional<ByteSpan> FirstFormsPackage(ByteSpan packageList);

/// Whether the package begins with a FORM_SET whose opcodes all lie within it and whose scopes are all closed.
bool IsWellFormedFormset(ByteSpan package);

/// The GUID, class and subclass of the form set.
FormsetInfoRecord ReadFormsetClass(IfrOpcode formset);

/// Gives the entry a well-formed package, and what follows from it.
void SetFormsetPackage(FormsetListEntry& formset, std::shared_ptr<const Bytes> package);

/// Whether the opcode is a FORM or a FORM_MAP, and the id of either.
inline bool IsForm(IfrOpcode opcode) { return opcode.Is(efi::IfrOp::Form, efi::IfrOp::FormMap); }
inline uint16_t FormIdOf(IfrOpcode form) { return form.As<efi::IfrFormMap>().formId; }

}  // namespace ovani
