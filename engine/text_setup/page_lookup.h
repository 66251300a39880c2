// What the controls of a text-mode page ask of the page that the application shows.
#pragma once

#include "engine/forms/records.h"
#include "platform/uefi/types.h"

namespace ovani {

class UiControl;

/// NotReady without a page table, InvalidParameter for an index beyond it.
Status GetPageRecord(PageIndex index, const PageRecord*& record);
bool IsModalPage(PageIndex index);

/// The control of that question in the controls frame of the current page, or null.
UiControl* FindPageControl(ControlType type, efi::HiiHandle handle, uint16_t questionId);
/// Whether a focused control of the current page owns the input. Refreshes and form-set changes wait for it.
bool CurrentPageHasModalControl();

}  // namespace ovani
