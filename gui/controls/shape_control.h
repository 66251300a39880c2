// A divider: a thin line across the middle of the control, in its text colour.
#pragma once

#include "gui/controls/control.h"

namespace ovani {

class CShapeControl final : public CControl {
public:
    explicit CShapeControl(CView* parent);

    void ApplyAttributes(Attributes attributes) override;
    CView* GetContentContainer() override { return line_; }

    bool PaintsContent() const override { return ShowsFrame(); }
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    CView* const line_;
};

}  // namespace ovani
