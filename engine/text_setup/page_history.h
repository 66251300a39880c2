// The pages that the user went through, so that Esc goes back the way the user came rather than to a form's parent.
#pragma once

#include <optional>

#include "engine/forms/records.h"
#include "platform/uefi/types.h"

namespace ovani {

/// Nothing happens for equal pages. A page already in the history cuts it back to that page; the first page that is
/// entered has no way back in the history.
Status PageHistoryPush(PageIndex from, PageIndex to);
/// The page that the user came to `page` from; NotFound when the history has no such way.
Status PageHistoryFind(PageIndex page, PageIndex& parent);
void PageHistoryClear();

}  // namespace ovani
