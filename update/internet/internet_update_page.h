// The internet update page: over the flash utility, it asks for the kind of connection, brings the network up, reads
// the server's index, offers a newer image, downloads it and hands it to the flash utility.
#pragma once

namespace ovani {

struct SetupFeatures;

/// Gives the flash utility its way into the page.
void BindInternetUpdate(SetupFeatures& features);

/// The page's entry: from the flash utility's internet button and its update-source dialog.
void OpenInternetUpdate();

}  // namespace ovani
