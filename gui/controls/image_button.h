// A button that is only a picture. It shows its focused picture while it has the focus, and, if it was given any hover
// picture, also under the pointer.
#pragma once

#include "gui/controls/state_image.h"

namespace ovani {

class CImageButton final : public CStateImage {
public:
    using CStateImage::CStateImage;

    void OnActivate() override;
    void RefreshAppearance() override;
    void OnClick(const PointerEvent&) override { OnActivate(); }
    bool OnAction(EngineAction action) override;
};

}  // namespace ovani
