// The one way from the widgets back to the items, and from there to the hot keys.
#pragma once

#include "gui/controls/notification.h"
#include "include/key_record.h"

namespace ovani {

/// Every widget's notification callback.
void OnNodeAction(ItemDescriptor* item, ControlNotification& notification);

/// Runs the handler of each registered hot key that matches. While a dialog is active only F12 does.
void DispatchHotKey(const KeyRecord& key);

/// False while a date or time editor is open, whose value a periodic refresh would overwrite.
bool IsRefreshSwitchOn();
void ResetRefreshSwitch();

}  // namespace ovani
