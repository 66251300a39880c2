// A label that can be picked: a row of an option list, or on its own an entry of a menu.
#pragma once

#include "gui/controls/label.h"

namespace ovani {

class COptionRow final : public CLabel {
public:
    // As wide as its parent.
    explicit COptionRow(CView* parent);

    // Runs in place of the Activate notification.
    void SetClickDelegate(std::function<void()> delegate) { delegate_ = std::move(delegate); }
    // Looks focused, or not, while the focus itself stays with the list.
    void SetMarked(bool marked);

    void ApplyAttributes(Attributes attributes) override;
    CView* GetContentContainer() override { return nullptr; }
    void OnActivate() override;

    void OnClick(const PointerEvent&) override { OnActivate(); }
    bool OnAction(EngineAction action) override;

private:
    std::function<void()> delegate_;
};

}  // namespace ovani
