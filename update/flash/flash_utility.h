// The flash utility: the page on which the user picks a firmware image from a drive, and from which the internet
// update starts. In the flash-update boot mode it flashes the platform's capsule without asking.
#pragma once

#include <functional>
#include <string_view>

#include "platform/base/bytes.h"

namespace ovani {

struct SetupFeatures;

void BindFlashUtility(SetupFeatures& features);

/// Shows the page and returns; it is the current page until the user leaves it.
void OpenFlashUtility();

/// How the utility reaches the internet update. While these are null it offers none.
struct InternetUpdateEntry {
    bool (*ensureNetworkStackEnabled)() = nullptr;
    void (*open)() = nullptr;
    /// Ends the connection that the internet update keeps while the utility is shown.
    void (*close)() = nullptr;
};
InternetUpdateEntry& InternetUpdate();

/// Sets the caption of the page's internet button.
void ShowInternetState(bool online);

/// Verifies and checks a downloaded image, runs `accepted` on it once it has passed, asks the user (the question opens
/// with `firstLine`), flashes it and resets the system. It returns only when the user declines or after it has shown
/// what went wrong, and the utility's page is then in front.
void FlashDownloadedImage(Bytes image, std::u16string_view firstLine,
                          const std::function<void(ByteSpan checked)>& accepted = {});

}  // namespace ovani
