// Gives drivers their say in editing. An editor calls `SaveValueBeforeChange`, writes the new value into the cache,
// and then calls `FormCallbackForControl` with `Changing`; `ChangeControlValue` does all three.
#pragma once

#include <string_view>

#include "platform/base/bytes.h"
#include "platform/uefi/types.h"

namespace ovani {

struct ControlRecord;
struct SpecialControlEntry;

enum class CallbackAction : uint16_t {
    Changing = 1,  // and then CHANGED, unless the driver objects
    Retrieve = 2,
    FormOpen = 3,
    FormClose = 4,
    DefaultStandard = 0x1000,
    DefaultManufacturing = 0x1001,
};

/// Keeps the value that the driver sees during CHANGING and that a refusal goes back to. Null only forgets the last.
void SaveValueBeforeChange(const ControlRecord* control);
/// Keeps a typed password, which the cache holds only encoded, for the next callback. Null only forgets the last.
void StashCallbackString(const ControlRecord* control, std::u16string_view text = {});

/// Calls the driver with the question's value and takes over what it answers. The driver may change its forms
/// meanwhile, so look the control up again afterwards.
Status FormCallbackForControl(const ControlRecord& control, CallbackAction action);
void CallbackAllControls(CallbackAction action);

/// The whole road of an edit; `value` is cut or padded to the field. A password stashed for the question is what the
/// driver sees. After success, a question that needs a reset has marked it as required.
Status ChangeControlValue(const ControlRecord& control, ByteSpan value);

/// The periodic CHANGING of an action.
Status CallActionControlCallback(const ControlRecord& control);
/// CHANGED with the address of the entry as its value.
Status CallSpecialControlCallback(efi::HiiHandle handle, uint16_t questionId, const SpecialControlEntry& entry);

}  // namespace ovani
