// Plugs the dialogs into the graphical setup.
#pragma once

namespace ovani {

struct SetupFeatures;

void BindDialogs(SetupFeatures& features);

}  // namespace ovani
