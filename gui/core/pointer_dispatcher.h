// Turns the pointer's moves and buttons into events of the views under it: hover, press, drag, release and click.
#pragma once

#include <optional>
#include <vector>

#include "gui/core/listeners.h"
#include "gui/view/events.h"
#include "gui/view/weak_view.h"

namespace ovani {

class CPointerDispatcher final : public PointerListener {
public:
    // Only the subtree of the root pushed last receives events.
    void PushRoot(CView* root) { roots_.emplace_back(root); }
    void PopRoot();
    void SetDisabled(bool disabled) { disabled_ = disabled; }

    CView* GetHoveredView() const { return hoveredView_; }
    CView* GetCapturedView() const { return capturedView_; }
    void ForgetHover() { hoveredView_ = nullptr; }
    // Releases the pressed view without a click.
    void CancelCapture();

    void OnPointerMove(int x, int y) override;
    void OnPrimaryDown(int x, int y) override;
    void OnPrimaryUp(int x, int y) override;
    void OnSecondaryDown(int x, int y) override;
    void OnSecondaryUp(int x, int y) override;
    void OnThirdButton(int x, int y) override;

private:
    struct Position {
        int x;
        int y;
    };

    bool IsActive() const { return !disabled_ && !roots_.empty() && roots_.back(); }
    CView* HitTest(int x, int y) const;

    std::vector<WeakView> roots_;
    WeakView capturedView_;
    WeakView hoveredView_;
    std::optional<Position> press_;  // set while a release would still be a click
    bool capturedBySecondary_ = false;
    bool disabled_ = false;
};

CPointerDispatcher& GetPointerDispatcher();

}  // namespace ovani
