/*
 * Builds and tears down the view tree together with everything that refers to it. Open first
 * closes an earlier run, then sets up the display and the scale, the views, and last the
 * connections to the screen and the listeners. When a connection fails, it calls Close, which
 * therefore has to cope with a root that is only partly connected.
 */
#include "gui/core/gui_root.h"

#include "gui/core/application.h"
#include "gui/core/cursor_image.h"
#include "gui/core/focus_chain.h"
#include "gui/core/frame_buffer.h"
#include "gui/core/pointer_dispatcher.h"
#include "gui/core/scale.h"
#include "gui/core/screen.h"
#include "gui/text/tooltip_box.h"

namespace ovani {

CGuiRoot& GetGuiRoot() {
    static auto* const root = new CGuiRoot;
    return *root;
}

Status CGuiRoot::Open(efi::GraphicsOutputProtocol* output) {
    Close();
    GetFrameBuffer().SetOutput(output);
    const int width = GetFrameBuffer().Bounds().Width();
    const int height = GetFrameBuffer().Bounds().Height();
    // Comes before any widget is made, so that sizes scaled during construction use the new
    // factors.
    SetScreenScale(width, height);

    screenRoot_ = CView::CreateRoot();
    screenRoot_->SetSize(width, height);
    // The desktop has an owner that does nothing: the events that pages pass up end there.
    desktop_ = CreateWidget<CGuiObject>(screenRoot_.Get())->GetView();
    desktop_->SetSize(width, height);
    tooltip_ = CreateWidget<CTooltipBox>(screenRoot_.Get());
    cursor_ = CreateWidget<CCursorImage>(screenRoot_.Get());
    cursor_->GetView()->SetPosition(width / 2, height / 2);

    // Pushed before the first step that can fail, so the PopRoot in Close has its match on that
    // path too.
    GetPointerDispatcher().PushRoot(desktop_);
    CGuiApplication& application = GetGuiApplication();
    if (GetScreen().Attach(screenRoot_.Get(), cursor_->GetView(), tooltip_->GetView()) &&
        application.AddPointerListener(&GetPointerDispatcher()) && application.AddKeyListener(&GetFocusChain())) {
        return Status::Success;
    }
    Close();
    return Status::OutOfResources;
}

void CGuiRoot::Close() {
    if (!screenRoot_) return;
    GetScreen().Detach();
    GetFrameBuffer().SetOutput(nullptr);
    // Cleared before the children go, so that code run by their removal gets null from the
    // getters.
    desktop_ = nullptr;
    tooltip_ = nullptr;
    cursor_ = nullptr;
    while (CView* child = screenRoot_->GetFirstChild()) child->Remove();
    screenRoot_ = nullptr;

    GetFocusChain().Clear();
    GetPointerDispatcher().PopRoot();
    GetGuiApplication().RemoveKeyListener(&GetFocusChain());
    GetGuiApplication().RemovePointerListener(&GetPointerDispatcher());
}

}  // namespace ovani
