// Questions that ask, with REFRESH_ID, to be read again whenever a driver signals an event group.
#pragma once

#include "engine/forms/records.h"
#include "platform/uefi/types.h"

namespace ovani {

[[nodiscard]] Status CreateRefreshEvent(const ControlRecord& control);
void CloseRefreshEvents(efi::HiiHandle formset);
void CloseAllRefreshEvents();

/// Keeps refresh events from running while the tables or the variable cache are rebuilt. Those that were signalled
/// meanwhile run when the last hold ends.
class RefreshHold {
public:
    RefreshHold();
    ~RefreshHold();
    RefreshHold(const RefreshHold&) = delete;
    RefreshHold& operator=(const RefreshHold&) = delete;
};

}  // namespace ovani
