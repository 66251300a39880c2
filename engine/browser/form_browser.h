// Form Browser 2: other drivers open the setup over their own forms, and reach the values being edited.
#pragma once

namespace efi {
struct FormBrowser2Protocol;
}

namespace ovani {

/// The interface to install.
efi::FormBrowser2Protocol& FormBrowser();

/// Removes the instance that is installed, so that there is only ever one browser.
void TakeOverFormBrowser();

}  // namespace ovani
