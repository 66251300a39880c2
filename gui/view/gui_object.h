// The base of every widget. A widget is a pair: the view has the place in the tree, the geometry and the pixels, and
// its owner, a CGuiObject, paints its content and answers its input. The two live and die together, under the view's
// reference count; a widget is destroyed by removing its view.
#pragma once

#include <cstdint>
#include <utility>

#include "gui/view/events.h"
#include "gui/view/view.h"
#include "include/engine_action.h"

namespace ovani {

class CControl;

// The address of one of these identifies a class at run time. Such a class declares
// `static constexpr ControlClassId kClassId` and passes it to SetClassId.
struct ControlClassId {
    const char16_t* name;
};

class CGuiObject {
public:
    // Appends a new view to `parent`, which must not be null, and hands itself to that view. Use CreateWidget.
    explicit CGuiObject(CView* parent);
    CGuiObject(const CGuiObject&) = delete;
    CGuiObject& operator=(const CGuiObject&) = delete;
    // Runs while the view and its children still exist.
    virtual ~CGuiObject() = default;

    CView* GetView() const { return view_; }

    // Compares identities only: a derived class matches its base unless it has an identity of its own.
    bool IsKindOf(const ControlClassId& id) const { return classId_ == &id; }
    const ControlClassId* GetClassId() const { return classId_; }
    virtual CControl* AsControl() { return nullptr; }

    // Draws over the view's background and image, in the view's coordinates. The result is kept until the view is
    // marked dirty.
    virtual void PaintContent(kit2d::Canvas&) {}
    // A widget whose PaintContent would draw nothing says so here, which spares its view a cache surface.
    virtual bool PaintsContent() const { return true; }

    // These pass the event to the parent view.
    virtual void OnPress(const PointerEvent& event);
    virtual void OnRelease(const PointerEvent& event);
    // The focused widget learns that a press on another view has ended.
    virtual void OnReleasedElsewhere(const PointerEvent& event);
    virtual void OnClick(const PointerEvent& event);
    // The third button.
    virtual void OnPointerAux(const PointerEvent& event);
    virtual void OnPointerMove(const PointerEvent& event);
    virtual void OnPointerLeave(const PointerEvent& event);

    // The pointer moved while this widget is pressed.
    virtual void OnDrag(const PointerEvent&) {}

    // Returns whether the key was used. If not, the widgets above are asked in turn.
    virtual bool OnAction(EngineAction) { return false; }
    // Whether the widget, handed `action` now (its key is the current one), takes it as typing: a character, an
    // erasure, the Enter that ends the typing. The keys queued behind such a key are kept for it, so that nothing
    // typed fast is lost; behind any other key they are dropped, so that a held key stops when it is let go.
    virtual bool TypesWith(EngineAction) const { return false; }
    virtual void OnFocusGained() {}
    virtual void OnFocusLost() {}
    virtual void OnHighlightChanged() {}
    virtual void OnEvent(GuiEventCode) {}
    virtual void OnTimer(uint32_t /*id*/) {}

    // Called by the view's setters, also when the value stayed the same.
    virtual void OnXChanged() {}
    virtual void OnYChanged() {}
    virtual void OnWidthChanged() {}
    virtual void OnHeightChanged() {}

protected:
    void SetClassId(const ControlClassId& id) { classId_ = &id; }

private:
    CView* const view_;
    const ControlClassId* classId_ = nullptr;
};

// Builds a widget under `parent`, which owns it.
template <typename Widget, typename... Arguments>
Widget* CreateWidget(CView* parent, Arguments&&... arguments) {
    return new Widget(parent, std::forward<Arguments>(arguments)...);
}

// The owner of a view when it is of that class, else null. The view may be null.
template <typename Widget>
Widget* OwnerAs(const CView* view) {
    CGuiObject* owner = view ? view->GetOwner() : nullptr;
    return owner && owner->IsKindOf(Widget::kClassId) ? static_cast<Widget*>(owner) : nullptr;
}

// The nearest widget of that class above the view, or null.
template <typename Widget>
Widget* FindAncestor(const CView* view) {
    for (const CView* ancestor = view->GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (Widget* widget = OwnerAs<Widget>(ancestor)) return widget;
    }
    return nullptr;
}

}  // namespace ovani
