// Which dialogs, pages and board features the graphical setup has.
#pragma once

namespace ovani {

/// Connects the graphical setup to the form browser, and its features to it. Once, at start-up.
void BindGraphicalSetup();

}  // namespace ovani
