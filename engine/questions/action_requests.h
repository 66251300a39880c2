// What a driver may ask of the browser when it returns from a callback.
#pragma once

#include "engine/forms/records.h"
#include "platform/uefi/hii_config_access.h"

namespace ovani {

/// Acts on the page that is shown. It fails only when a submit does, and the user has then been told.
[[nodiscard]] Status HandleActionRequest(efi::BrowserActionRequest request);

/// Both work on the questions of a page and of all pages that it leads to; other edits stay in the cache.
[[nodiscard]] Status SubmitPageTree(PageIndex page);
void DiscardPageTree(PageIndex page);

}  // namespace ovani
