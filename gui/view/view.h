// The retained-mode node that every widget draws through. Views form a tree; each has a place in its parent, a cached
// picture of its own content, and optionally an owner that receives its events and a layout that places its children.
// Setters tell the screen what must be shown again, so nobody repaints by hand. See compositor.h for the drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "gui/view/events.h"
#include "gui/view/weak_view.h"
#include "include/engine_action.h"
#include "kit2d/bitmap.h"
#include "kit2d/paint.h"
#include "platform/base/ref.h"
#include "platform/uefi/types.h"

namespace ovani {

namespace kit2d {
class Canvas;
}
class CGuiObject;
class CLayout;
class CUpdatable;
struct ImageSource;

using kit2d::Color;
using kit2d::IntRect;

enum class Alignment : uint8_t { Start = 0, Center = 1, End = 2, None = 3 };

// What a listener wants to hear of; the values can be combined with `|`.
enum class ViewChange : uint8_t {
    X = 1,
    Y = 2,
    Width = 4,
    Height = 8,
    Redraw = 16,
    Raised = X | Redraw,   // sent by BringToFront
    LaidOut = Y | Redraw,  // sent by Relayout
};

constexpr ViewChange operator|(ViewChange a, ViewChange b) {
    return static_cast<ViewChange>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

// What views, layouts and the focus chain have done since start-up, for the tests that check how work grows with a
// page.
struct PageWork {
    uint64_t arranges = 0;          // runs of a layout
    uint64_t childrenPlaced = 0;    // children that a list or a tree section went over to place them
    uint64_t viewsMarked = 0;       // views whose area was invalidated or whose content was marked dirty
    uint64_t chainEntriesRead = 0;  // entries of the focus chain gone over to find, add or index views
};

PageWork& GetPageWork();

// Many rows added, shown, hidden or resized at once. While one of these lives, a view whose layout waits for batches
// (CLayout::WaitsForBatch) only notes the layouts and automatic sizes that its children ask for; when the outermost
// batch ends, each such view lays out and fits its size once, the deepest first. Inside a batch the places of a list's
// rows and the list's size are those of before: code that reads them there calls the list's FinishBatchedLayout, or
// is a listener, which hears of the change when the batch ends.
class LayoutBatch {
public:
    LayoutBatch();
    ~LayoutBatch();
    LayoutBatch(const LayoutBatch&) = delete;
    LayoutBatch& operator=(const LayoutBatch&) = delete;

private:
    static void Finish();
};

class CView final : public RefCounted {
public:
    // A view without an owner, appended to `parent`, which holds it. The parent's layout is not told.
    static CView* Create(CView* parent);
    // A view without a parent.
    static Ref<CView> CreateRoot();
    ~CView() override;

    // Tree. Children are drawn from first to last, so the last is on top.

    class ChildRange;
    ChildRange Children() const;
    CView* GetParent() const { return parent_; }
    CView* GetFirstChild() const { return firstChild_; }
    CView* GetLastChild() const { return lastChild_; }
    CView* GetNextSibling() const { return nextSibling_; }
    CView* GetPrevSibling() const { return prevSibling_; }
    CGuiObject* GetOwner() const { return owner_.get(); }
    // Whether this view is `ancestor` or lies below it.
    bool IsWithin(const CView* ancestor) const;

    // Takes a view without a parent.
    CView* AddChild(Ref<CView> child);
    void NotifyChildAdded(CView* child);
    // Destroys the child, with its owner and its subtree, as soon as nobody else holds it.
    void RemoveChild(CView* child);
    // The parent's RemoveChild.
    void Remove();
    void BringChildToFront(CView* child);
    void SendChildToBack(CView* child);
    void BringToFront();
    void SendToBack();

    uint32_t GetId() const { return id_; }
    void SetId(uint32_t id) { id_ = id; }
    CView* FindById(uint32_t id);

    // Geometry. X and y are relative to the position base, which is the parent unless another is set.

    int GetX() const { return x_; }
    int GetY() const { return y_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    int GetAbsX() const { return absX_; }
    int GetAbsY() const { return absY_; }
    int GetOffsetXOf(const CView* other) const { return other->absX_ - absX_; }
    int GetOffsetYOf(const CView* other) const { return other->absY_ - absY_; }
    // In screen coordinates.
    IntRect GetBounds() const { return IntRect::FromSize(absX_, absY_, width_, height_); }
    bool ContainsPoint(int x, int y) const;
    bool IsOffScreen() const;
    bool IntersectsScreen() const;

    void SetX(int x);
    void SetY(int y);
    void SetPosition(int x, int y);
    void SetWidth(int width);
    void SetHeight(int height);
    void SetSize(int width, int height);

    void SetPositionBase(CView* base);
    // The base that children added from now on get in place of this view.
    void SetChildPositionBase(CView* base) { childPositionBase_ = base; }
    void SetIgnoreChildBase(bool ignore) { ignoreChildBase_ = ignore; }

    // Placing and sizing.

    void SetAlignX(Alignment alignment);
    void SetAlignY(Alignment alignment);
    // The distance from the parent's edge under start and end alignment.
    int GetMarginX() const { return marginX_; }
    int GetMarginY() const { return marginY_; }
    void SetMarginX(int margin) { marginX_ = margin; }
    void SetMarginY(int margin) { marginY_ = margin; }

    // The size follows the visible children, or a text box's text. Auto size means both directions.
    bool GetAutoSize() const { return autoSize_; }
    bool GetAutoWidth() const { return autoWidth_; }
    bool GetAutoHeight() const { return autoHeight_; }
    void SetAutoSize(bool on) { autoSize_ = on; }
    void SetAutoWidth(bool on) { autoWidth_ = on; }
    void SetAutoHeight(bool on) { autoHeight_ = on; }
    void SetAutoWidthExtra(int extra) { autoWidthExtra_ = extra; }
    void SetAutoHeightExtra(int extra) { autoHeightExtra_ = extra; }
    void AutoSize();

    CView* GetClipAncestor() const;
    void KeepInsideClipAncestor();
    void SetKeepInsideOnResize(bool on) { keepInsideOnResize_ = on; }

    CLayout* GetLayout() const { return layout_.get(); }
    // Creates a layout that the view owns, and runs it over the present children.
    template <typename Layout, typename... Arguments>
    Layout* SetLayout(Arguments... arguments) {
        auto* layout = new Layout(arguments...);
        AdoptLayout(layout);
        return layout;
    }
    void Relayout();
    // Does now what a LayoutBatch has put off for this view, for code that reads the places of its children.
    void FinishBatchedLayout();
    // An excluded view keeps the position it was given, and its moves do not run the parent's layout.
    bool GetExcludeFromParentLayout() const { return excludeFromParentLayout_; }
    void SetExcludeFromParentLayout(bool exclude) { excludeFromParentLayout_ = exclude; }

    // The view holds the listener and marks it dirty on the changes in `mask`.
    void AddListener(Ref<CUpdatable> listener, ViewChange mask);
    void RemoveListener(const CUpdatable* listener);
    void NotifyListeners(ViewChange change);

    // Looks.

    bool GetVisible() const { return visible_; }
    void SetVisible(bool visible);
    uint8_t GetAlpha() const { return alpha_; }
    uint8_t GetEffectiveAlpha() const;
    void SetAlpha(uint8_t alpha);
    Color GetBackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color color);
    // For the owner's use, such as the colour of text. A new view starts with its parent's.
    Color GetForegroundColor() const { return foregroundColor_; }
    void SetForegroundColor(Color color);
    bool GetClipChildren() const { return clipChildren_; }
    void SetClipChildren(bool clip);

    // Switches that the owner reads when it paints.
    bool GetGlow() const { return glow_; }
    bool GetBorder() const { return border_; }
    bool GetFill() const { return fill_; }
    kit2d::BlurStyle GetBlurStyle() const { return blurStyle_; }
    void SetGlow(bool on);
    void SetBorder(bool on);
    void SetFill(bool on);
    void SetBlurStyle(kit2d::BlurStyle style);

    // The image is stretched over the view, and only drawn while ShowImage is on.
    const kit2d::Bitmap* GetImage() const { return image_.get(); }
    void SetImage(const ImageSource& source);
    void SetImageByPath(std::u16string_view path);
    void SetImageById(const Guid& package, uint16_t id);
    // Raw pixels of the view's present size.
    void SetImageFromPixels(std::span<const uint8_t> pixels, const Guid& key);
    void SetShowImage(bool show);

    // Clockwise, about the pivot, which is relative to the view.
    int GetRotation() const { return rotation_; }
    void SetRotation(int degrees);
    void SetPivotX(int x);
    void SetPivotY(int y);
    // Of the view's own content.
    void SetScale(float scale);
    // Null draws the content as it is.
    void SetColorMatrix(const kit2d::ColorMatrix* matrix);
    // Blurs the whole screen behind the view.
    void SetFrosted(bool frosted);
    // Pixels around the view that are shown again together with it.
    void SetOutset(int outset);

    // Caches.

    // Off until a colour, a decoration or an image is switched on. While it is off, the owner is not asked to paint.
    bool GetDrawsContent() const { return drawsContent_; }
    void SetDrawsContent(bool draws);
    // A promise that the content has no transparent pixels.
    void SetOpaque(bool opaque);
    // Renders over the last picture instead of starting from nothing.
    void SetKeepCacheContents(bool keep) { keepCacheContents_ = keep; }
    // Keeps the view and its subtree as one picture.
    void SetCacheChildren(bool cache);

    bool IsDirty() const { return dirty_; }
    // The content has changed and must be rendered again.
    void MarkDirty();
    // The part of the screen that the view and its subtree cover must be shown again.
    void Invalidate();
    void DropCaches();
    // Empty until the view is first shown, and while its content is one colour or just its image.
    const kit2d::Bitmap& GetCacheSurface() const { return cacheSurface_; }
    // For owners that write pixels directly. See SetKeepCacheContents.
    std::span<kit2d::Pixel> GetCachePixels();

    // Focus and input.

    bool GetFocusable() const { return focusable_; }
    bool GetEnabled() const { return enabled_; }
    bool GetPointerEnabled() const { return pointerEnabled_; }
    bool GetFocusForward() const { return focusForward_; }
    void SetFocusable(bool focusable) { focusable_ = focusable; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    void SetPointerEnabled(bool enabled) { pointerEnabled_ = enabled; }
    // While this view has the focus, keys go to the next view of the focus chain.
    void SetFocusForward(bool forward) { focusForward_ = forward; }

    // The descendant that holds the focus, or held it last.
    CView* GetLinkedView() const { return linkedView_; }
    void SetLinkedView(CView* view) { linkedView_ = view == this ? nullptr : view; }
    // The end of the chain of linked views, or null when there is no link.
    CView* GetInnermostLinkedView() const;

    // The first view that can take the focus at or inside `start` and its later (earlier) siblings. Inside a view, the
    // search begins at its linked view. Null when there is none, or `start` is null.
    static CView* NextFocusable(CView* start);
    static CView* PrevFocusable(CView* start);

    // A view that tracks its highlight marks its innermost linked view, which keeps the mark when the focus leaves.
    void SetTrackHighlight(bool track) { trackHighlight_ = track; }
    void UpdateHighlight();
    bool GetHighlighted() const { return highlighted_; }
    void SetHighlighted(bool highlighted) { highlighted_ = highlighted; }

    enum class HitFilter { Any, PointerEnabled };
    // The topmost descendant at a screen position that passes the filter, else this view if the position is inside.
    CView* HitTest(int x, int y, HitFilter filter = HitFilter::PointerEnabled);

    // Events for the owner. Each holds a ViewGuard, so the owner may remove its own page.

    bool Action(EngineAction action);
    // Offers the action to the ancestors, nearest first, until one uses it.
    bool OfferActionToAncestors(EngineAction action);
    void FocusGained();
    void FocusLost();
    void TimerEvent(uint32_t id);
    void PostEvent(GuiEventCode code);
    // To the nearest ancestor that has an owner.
    void PostEventUp(GuiEventCode code);
    // To this view and everything below it.
    void BroadcastEvent(GuiEventCode code);

    // A view without an owner passes these to its parent...
    void Press(const PointerEvent& event);
    void Release(const PointerEvent& event);
    void ReleasedElsewhere(const PointerEvent& event);
    void PointerMove(const PointerEvent& event);
    void PointerLeave(const PointerEvent& event);
    // ...and drops these.
    void Click(const PointerEvent& event);
    void PointerAux(const PointerEvent& event);
    void Drag(const PointerEvent& event);

    using RefCounted::Release;

private:
    friend class CFocusChain;
    friend class CGuiObject;
    friend class Compositor;
    friend class LayoutBatch;
    friend class WeakView;

    // What a batch has put off, in the order in which it is done.
    enum BatchedWork : uint8_t { kBatchedLayout = 1, kBatchedLaidOutNotice = 2, kBatchedAutoSize = 4 };

    struct Listener {
        Ref<CUpdatable> updatable;
        ViewChange mask;
    };

    CView();

    void Link(CView* child, CView* before);
    void Unlink(CView* child);
    void ForgetSubtree();
    void AdoptLayout(CLayout* layout);

    bool MoveTo(int x, int y);
    void UpdateAbsolutePosition();
    void Resize(int& extent, int value, ViewChange change, void (CGuiObject::*notify)());
    void ApplyAlignment();
    void ReportGeometryChange();
    void RunLayout();
    void Arrange();
    void FitToChildren();
    // Whether the work waits for the end of the batch.
    bool PutOff(uint8_t work);
    void RunBatchedWork();

    template <typename T>
    void ChangeContent(T& property, T value);
    template <typename T>
    void ChangeComposition(T& property, T value);
    void SwitchContent(bool& property, bool on);
    void InvalidateChildCaches();
    void ForwardPointer(void (CGuiObject::*handler)(const PointerEvent&), const PointerEvent& event);

    CView* parent_ = nullptr;
    CView* firstChild_ = nullptr;  // each child in the list is held by one reference
    CView* lastChild_ = nullptr;
    CView* nextSibling_ = nullptr;
    CView* prevSibling_ = nullptr;
    WeakView* weakPointers_ = nullptr;
    std::unique_ptr<CGuiObject> owner_;
    std::unique_ptr<CLayout> layout_;
    std::vector<Listener> listeners_;
    uint32_t id_ = 0;

    int x_ = 0;
    int y_ = 0;
    int absX_ = 0;
    int absY_ = 0;
    int width_ = 0;
    int height_ = 0;
    WeakView positionBase_;  // null is the parent
    WeakView childPositionBase_;
    bool ignoreChildBase_ = false;

    Alignment alignX_ = Alignment::None;
    Alignment alignY_ = Alignment::None;
    int marginX_ = 0;
    int marginY_ = 0;
    int autoWidthExtra_ = 0;
    int autoHeightExtra_ = 0;
    bool autoSize_ = false;
    bool autoWidth_ = false;
    bool autoHeight_ = false;
    bool keepInsideOnResize_ = false;
    bool excludeFromParentLayout_ = false;
    bool autoSizing_ = false;
    bool layingOut_ = false;
    bool layoutAgain_ = false;      // asked for while the layout ran
    bool autoSizePending_ = false;  // the same
    uint8_t batchedWork_ = 0;       // BatchedWork bits; a view with some is in the batch's queue

    bool visible_ = true;
    bool clipChildren_ = false;
    bool glow_ = false;
    bool border_ = true;
    bool fill_ = true;
    bool showImage_ = false;
    bool frosted_ = false;
    static inline int frostedViews_ = 0;  // spares the search for one
    uint8_t alpha_ = kit2d::kOpaque;
    Color backgroundColor_ = kit2d::kTransparent;
    Color foregroundColor_ = kit2d::kTransparent;
    kit2d::BlurStyle blurStyle_ = kit2d::BlurStyle::Normal;
    std::shared_ptr<const kit2d::Bitmap> image_;
    std::unique_ptr<kit2d::ColorMatrix> colorMatrix_;
    int rotation_ = 0;
    int pivotX_ = 0;
    int pivotY_ = 0;
    int outset_ = 0;
    float scale_ = 1;

    bool drawsContent_ = false;
    bool opaque_ = false;
    bool keepCacheContents_ = false;
    bool cacheChildren_ = false;
    bool dirty_ = false;      // the content changed, and the screen has not been told yet
    bool cacheStale_ = true;  // the screen has been told, and the content has not been rendered yet
    bool childCacheValid_ = false;
    kit2d::Bitmap cacheSurface_;
    Color flatColor_ = kit2d::kTransparent;  // stands in for the surface when the content is all one colour
    bool imageIsContent_ = false;            // the image stands in for it
    kit2d::Bitmap childCache_;

    bool focusable_ = false;
    bool enabled_ = false;
    int chainPlace_ = -1;  // the view's entry in the focus chain, which checks it: the view may have left the chain
    bool pointerEnabled_ = false;
    bool focusForward_ = false;
    bool trackHighlight_ = false;
    bool highlighted_ = false;
    WeakView linkedView_;
    WeakView highlightedView_;
};

// For `for (CView* child : view->Children())`. The loop must not remove or reorder the child that it is at.
class CView::ChildRange {
public:
    explicit ChildRange(CView* first) : child_(first) {}

    ChildRange begin() const { return *this; }
    ChildRange end() const { return ChildRange(nullptr); }
    CView* operator*() const { return child_; }
    void operator++() { child_ = child_->GetNextSibling(); }
    bool operator==(const ChildRange&) const = default;

private:
    CView* child_;
};

inline CView::ChildRange CView::Children() const { return ChildRange(firstChild_); }

// Keeps a view and all its ancestors, with their owners, alive for a scope. Hold one across any call that may remove
// the page, such as a notification.
class ViewGuard {
public:
    explicit ViewGuard(CView* view);

private:
    std::vector<Ref<CView>> held_;
};

}  // namespace ovani
