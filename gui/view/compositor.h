// Draws the view tree. Each view's own content (background, image, the owner's painting) is rendered into a cache
// surface and kept until the view is marked dirty; a frame is composed from those surfaces, inside the dirty
// rectangles.
//
// Pages stay in the tree behind the one in front, so composition begins at the topmost view that is opaque over the
// whole rectangle, and a view is rendered only when it is first needed. What nobody sees costs no time and no memory.
#pragma once

#include <cstdint>

#include "gui/view/view.h"
#include "kit2d/canvas.h"

namespace ovani {

class Compositor {
public:
    // The paint phase: gives up the caches of the dirty views and has their areas shown again.
    static void UpdateCache(CView& view);
    // Reports to the screen where the view and its subtree can be seen.
    static void InvalidateSubtree(const CView& view);
    // Whether a visible view blurs the screen, which can then only be composed as a whole.
    static bool HasFrostedView(const CView& root);

    // The present phase: replaces an area of `target`, which stands for the screen.
    static void Compose(CView& root, kit2d::Bitmap& target, const IntRect& area);

    // Whether the view's own content hides all that lies behind its bounds. Renders it if need be.
    static bool IsOpaque(CView& view);

    static constexpr uint8_t Fade(uint8_t alpha, uint8_t by) { return static_cast<uint8_t>(alpha * by / 255); }

private:
    // What a view inherits from those above it.
    struct Scope {
        IntRect area;  // in screen coordinates; nothing outside it needs drawing
        uint8_t alpha = 255;
        bool turned = false;  // under a rotation, bounds no longer tell where a view lands
    };

    Compositor(kit2d::Bitmap& target, const IntRect& bounds);

    static IntRect SubtreeArea(const CView& view);
    static IntRect WithRotation(const CView& view, const IntRect& area);
    static void InvalidateWithin(const CView& view, IntRect area);

    static void Render(CView& view);
    // Null when the content is one colour.
    static const kit2d::Bitmap* RenderedPicture(CView& view);
    static void RenderSurface(CView& view);
    static void RebuildChildCache(CView& view);

    CView* FindCover(CView& view, const IntRect& area) const;
    void Paint(CView& view, Scope scope);
    void PaintWithChildren(CView& view, const Scope& scope);
    void PaintContent(CView& view, uint8_t alpha);

    kit2d::Canvas canvas_;
    IntRect bounds_;  // of the target, in screen coordinates
};

// A box filter 21 pixels wide and high, in place. The result is opaque.
void BoxBlur(kit2d::Bitmap& bitmap);

}  // namespace ovani
