// The root of all controls: a painted frame, a content view inset inside the main view, and the pointer behaviours
// that the primary button can drive.
#pragma once

#include "gui/motion/drag.h"
#include "gui/motion/flick_scroller.h"
#include "gui/view/gui_object.h"

namespace ovani {

// The main view's glow, border and fill switches say which parts are painted.
struct FrameStyle {
    Color fill = 0x80FFFFFF;
    Color border = 0xFF404040;
    Color glow = kit2d::kBlack;
    int cornerRadius = 5;
    int inset = 10;  // between the view's edge and the frame: the room for the glow
};

enum class DragRole { None, Move, Resize, Flick };

class CControlCore : public CGuiObject {
public:
    explicit CControlCore(CView* parent);

    // Holds the control's parts, and clips them.
    CView* GetContentView() const { return contentView_; }
    // The distance between the main view's edges and the content view's.
    int GetPadX() const { return padX_; }
    int GetPadY() const { return padY_; }
    void SetPadding(int x, int y);

    const FrameStyle& GetFrame() const { return frame_; }
    // For changing the frame; the control repaints.
    FrameStyle& Frame();
    void ShowFrame(bool fill, bool border, bool glow);

    // What pressing on the control starts. With None, presses go to the parent.
    DragRole GetDragRole() const { return dragRole_; }
    void SetDragRole(DragRole role) { dragRole_ = role; }
    CDragMoveBehaviour& GetDragMoveBehaviour() { return dragMove_; }
    CDragResizeBehaviour& GetDragResizeBehaviour() { return dragResize_; }
    CFlickScroller& GetFlickScroller() { return flick_; }

    // Paints the frame.
    void PaintContent(kit2d::Canvas& canvas) override;
    void OnPress(const PointerEvent& event) override;
    void OnRelease(const PointerEvent& event) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

protected:
    bool ShowsFrame() const;

private:
    CView* const contentView_;
    int padX_ = 0;
    int padY_ = 0;
    FrameStyle frame_;

    DragRole dragRole_ = DragRole::None;
    CDragMoveBehaviour dragMove_{GetView(), AxisMode::Both};
    CDragResizeBehaviour dragResize_{GetView(), AxisMode::Both};
    CFlickScroller flick_{GetView(), AxisMode::Both};
};

}  // namespace ovani
