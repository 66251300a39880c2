// The forms of the board's main form set that the graphical setup knows by number, and how their pages are found.
#pragma once

#include <cstdint>

#include "engine/forms/records.h"
#include "include/main_formset.h"

namespace ovani {

namespace form {
inline constexpr uint16_t kNeverShown = 10005;
inline constexpr uint16_t kWideInformation = 10082;  // its texts get a narrow prompt and a wide value
inline constexpr uint16_t kDramTimings = 10409;
}  // namespace form

/// The first live page with that form id, of that form set or of none; null when there is none.
PageRecord* FindPageByFormAndFormset(uint16_t formId, const Guid& formset);
PageRecord* FindSetupPageByFormId(uint16_t formId);

/// Whether the page is that form of the main form set.
bool IsSetupForm(const PageRecord& page, uint16_t formId);

/// Whether the page may be shown at all: it is live, and none of the forms that only hold others or are kept hidden.
bool IsShowablePage(const PageRecord& page);

/// Whether the page has no parent to go back to.
bool IsTopPage(const PageRecord& page);

/// Whether the page gets a tab.
bool IsTabPage(const PageRecord& page);

/// The pages from the top one down to `page`. Parents that form a cycle are listed once.
std::vector<PageRecord*> PageAncestry(PageRecord& page);

}  // namespace ovani
