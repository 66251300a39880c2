// Turns changes of views into pixels on the display. The screen collects the rectangles that must be shown again and,
// once a pass, composes the view tree inside them and copies just those to the frame buffer.
#pragma once

#include <span>
#include <vector>

#include "gui/core/listeners.h"
#include "gui/view/weak_view.h"
#include "kit2d/bitmap.h"

namespace ovani {

// Rectangles that never overlap, so that no pixel is blended or copied twice.
class DirtyRegion {
public:
    // With more than this, one copy of the whole screen is cheaper.
    static constexpr size_t kMaxRects = 40;

    void Add(kit2d::IntRect area, const kit2d::IntRect& screen);
    std::span<const kit2d::IntRect> Rects() const { return rects_; }

private:
    std::vector<kit2d::IntRect> rects_;
};

class CScreen final : public FrameHandler {
public:
    // Starts showing the tree under `root`, which is as large as the screen. Fails when memory is short.
    [[nodiscard]] bool Attach(CView* root, CView* cursor, CView* tooltip);
    void Detach();

    // These are null while the screen is detached.
    CView* GetRootView() const { return rootView_; }
    CView* GetCursorView() const { return cursorView_; }
    CView* GetTooltipView() const { return tooltipView_; }

    // Receives the keys while no view has the focus.
    CView* GetActionFallbackView() const { return actionFallbackView_; }
    void SetActionFallbackView(CView* view) { actionFallbackView_ = view; }

    kit2d::IntRect Bounds() const { return bitmap_.Bounds(); }
    // The last frame.
    const kit2d::Bitmap& GetBitmap() const { return bitmap_; }

    // In screen coordinates. Views call this; see CView::Invalidate and CView::MarkDirty.
    void InvalidateArea(const kit2d::IntRect& area);
    // After something else has drawn on the display.
    void InvalidateAll() { InvalidateArea(Bounds()); }

    void OnFrame(FramePhase phase) override;

private:
    void Present();

    WeakView rootView_;
    WeakView cursorView_;
    WeakView tooltipView_;
    WeakView actionFallbackView_;
    kit2d::Bitmap bitmap_;
    DirtyRegion dirty_;
};

CScreen& GetScreen();

}  // namespace ovani
