// A window on a larger content view, which the pointer can drag and flick. A vertical one shows a thin thumb.
#pragma once

#include "gui/motion/flick_scroller.h"
#include "gui/view/gui_object.h"

namespace ovani {

class CScrollView final : public CGuiObject {
public:
    CScrollView(CView* parent, AxisMode axes);

    // A child of this view. Call it once.
    void SetContent(CView* content);
    void StopCoasting() { scroller_.StopCoasting(); }
    // Hidden unless the content is higher than the view.
    const CView* GetThumb() const { return thumb_; }

    bool PaintsContent() const override { return false; }
    void OnPress(const PointerEvent& event) override;
    void OnRelease(const PointerEvent& event) override;
    void OnWidthChanged() override { FollowContent(); }
    void OnHeightChanged() override { FollowContent(); }
    void OnEvent(GuiEventCode code) override;

private:
    void FollowContent();
    void PlaceThumb();

    const bool vertical_;
    CFlickScroller scroller_;
    CView* const thumb_;
    WeakView content_;
    int contentHeight_ = 0;
};

}  // namespace ovani
