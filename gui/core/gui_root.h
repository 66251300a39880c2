// The top of the view tree for one run of the graphical setup: the desktop, on which all pages lie, and above it the
// tooltip and the pointer's cursor.
#pragma once

#include "gui/view/view.h"
#include "platform/base/ref.h"
#include "platform/uefi/types.h"

namespace efi {
struct GraphicsOutputProtocol;
}

namespace ovani {

class CCursorImage;
class CTooltipBox;

class CGuiRoot {
public:
    // Takes the display in its present mode: sets the scale factors and the frame buffer, builds the root views, and
    // connects them to the screen, the focus chain and the pointer dispatcher.
    [[nodiscard]] Status Open(efi::GraphicsOutputProtocol* output);
    // Destroys every view and undoes all that Open did.
    void Close();

    // These are null while the root is closed.
    CView* GetDesktopView() const { return desktop_; }
    CView* GetScreenRootView() const { return screenRoot_.Get(); }
    CTooltipBox* GetTooltip() const { return tooltip_; }
    CCursorImage* GetCursor() const { return cursor_; }

    int ScreenWidth() const { return screenRoot_ ? screenRoot_->GetWidth() : 0; }
    int ScreenHeight() const { return screenRoot_ ? screenRoot_->GetHeight() : 0; }

private:
    Ref<CView> screenRoot_;
    CView* desktop_ = nullptr;
    CTooltipBox* tooltip_ = nullptr;
    CCursorImage* cursor_ = nullptr;
};

CGuiRoot& GetGuiRoot();

}  // namespace ovani
