#include "gui/view/weak_view.h"

#include "gui/view/view.h"

namespace ovani {

WeakView& WeakView::operator=(CView* view) {
    Detach();
    Attach(view);
    return *this;
}

void WeakView::Attach(CView* view) {
    if (!view) return;
    view_ = view;
    next_ = std::exchange(view->weakPointers_, this);
    if (next_) next_->previous_ = this;
}

void WeakView::Detach() {
    if (!view_) return;
    (previous_ ? previous_->next_ : view_->weakPointers_) = next_;
    if (next_) next_->previous_ = previous_;
    view_ = nullptr;
    previous_ = next_ = nullptr;
}

}  // namespace ovani
