// A pointer to a view that becomes null when the view leaves the tree or is destroyed. Whatever remembers a view that
// it does not own (the focus, the hovered view, a timer, a dragged view) holds one of these.
#pragma once

namespace ovani {

class CView;

class WeakView {
public:
    WeakView() = default;
    WeakView(CView* view) { Attach(view); }
    WeakView(const WeakView& other) : WeakView(other.view_) {}
    ~WeakView() { Detach(); }

    WeakView& operator=(CView* view);
    WeakView& operator=(const WeakView& other) { return *this = other.view_; }

    CView* Get() const { return view_; }
    operator CView*() const { return view_; }
    CView* operator->() const { return view_; }

private:
    void Attach(CView* view);
    void Detach();

    CView* view_ = nullptr;
    WeakView* previous_ = nullptr;  // the other pointers to the same view
    WeakView* next_ = nullptr;
};

}  // namespace ovani
