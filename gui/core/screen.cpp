/*
 * Collects the changed areas of the screen and redraws them once per frame. InvalidateArea adds to
 * the dirty region and requests a Present pass, which composes the areas into an off-screen bitmap
 * and copies them to the display. The Paint pass before it brings the views' caches up to date.
 */
#include "gui/core/screen.h"

#include <algorithm>

#include "gui/core/application.h"
#include "gui/core/frame_buffer.h"
#include "gui/view/compositor.h"

namespace ovani {

void DirtyRegion::Add(IntRect area, const IntRect& screen) {
    area = area.Intersected(screen);
    if (area.IsEmpty()) return;
    // Each rectangle that the area swallows can make it reach one that it missed before.
    const auto overlaps = [&area](const IntRect& rect) { return rect.Overlaps(area); };
    // The search restarts after each join. Adding {8, 0, 20, 10} to {0, 0, 10, 40} and {15, 30,
    // 25, 40} first gives {0, 0, 20, 40}, which now reaches the other and becomes {0, 0, 25, 40}.
    // The rectangles held thus never overlap.
    for (auto rect = rects_.begin(); (rect = std::find_if(rects_.begin(), rects_.end(), overlaps)) != rects_.end();) {
        area = area.Joined(*rect);
        rects_.erase(rect);
    }
    if (rects_.size() == kMaxRects) {
        // A full list falls back to the whole screen, which swallows every area added later.
        rects_.assign(1, screen);
    } else {
        rects_.push_back(area);
    }
}

CScreen& GetScreen() {
    static auto* const screen = new CScreen;
    return *screen;
}

bool CScreen::Attach(CView* root, CView* cursor, CView* tooltip) {
    Detach();
    CGuiApplication& application = GetGuiApplication();
    if (!bitmap_.Allocate(root->GetWidth(), root->GetHeight()) ||
        !application.RegisterFrameHandler(this, FramePhase::Paint) ||
        !application.RegisterFrameHandler(this, FramePhase::Present)) {
        // Undoes a first registration when the second one failed.
        Detach();
        return false;
    }
    rootView_ = root;
    cursorView_ = cursor;
    tooltipView_ = tooltip;
    InvalidateAll();
    return true;
}

void CScreen::Detach() {
    GetGuiApplication().UnregisterFrameHandler(this);
    rootView_ = cursorView_ = tooltipView_ = actionFallbackView_ = nullptr;
    bitmap_.Reset();
    dirty_ = {};
}

void CScreen::InvalidateArea(const IntRect& area) {
    if (!area.Overlaps(Bounds())) return;
    dirty_.Add(area, Bounds());
    GetGuiApplication().RequestFrame(FramePhase::Present);
}

void CScreen::OnFrame(FramePhase phase) {
    if (!rootView_) return;
    if (phase == FramePhase::Paint) {
        Compositor::UpdateCache(*rootView_);
    } else {
        Present();
    }
}

void CScreen::Present() {
    // Emptied before composing, so an area invalidated meanwhile is kept for the next pass.
    DirtyRegion region = std::exchange(dirty_, {});
    if (Compositor::HasFrostedView(*rootView_)) region.Add(Bounds(), Bounds());
    for (const IntRect& area : region.Rects()) Compositor::Compose(*rootView_, bitmap_, area);
    GetFrameBuffer().FlushFrameBuffer(bitmap_, region.Rects());
}

}  // namespace ovani
