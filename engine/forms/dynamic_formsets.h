// Form sets that come, change and go while setup runs. The HII database's notifications are only queued; the main
// loop applies them between two user actions.
#pragma once

#include "engine/forms/records.h"
#include "platform/uefi/types.h"

namespace ovani {

/// How the presentation learns of a change, in the order of the calls.
class FormsetListener {
public:
    /// The page is about to stop being live. An update removes all pages of its form set, and builds them again.
    virtual void OnPageRemoved(const PageRecord& page) = 0;
    /// A form set was parsed. Some pages that were removed may be live again, with new content.
    virtual void RebindPageItems() = 0;
    virtual void BuildAdvancedPage(PageRecord& page) = 0;
    /// The page that was shown has been removed; this one takes its place.
    virtual void ShowAdvancedPage(PageIndex index) = 0;

protected:
    ~FormsetListener() = default;
};
void SetFormsetListener(FormsetListener* listener);

[[nodiscard]] Status RegisterPackageNotifies();
/// Also forgets what is queued.
void UnregisterPackageNotifies();

bool PackageNotifiesPending();
void DiscardPackageNotifies();

/// Applies the queue and tells whether any table changed. Does nothing inside a form callback or another drain.
bool DrainPackageNotifies();

/// The number of live top pages of run-time form sets. Stores it in "DynamicPageCount" and its engine variable.
void PublishDynamicPageCount();

}  // namespace ovani
