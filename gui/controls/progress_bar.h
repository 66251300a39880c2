// A coloured fill inside a white bar. Attribute::LineColor and Attribute::FillColor give the two other colours.
#pragma once

#include "gui/controls/control.h"

namespace ovani {

class CProgressBar final : public CControl {
public:
    explicit CProgressBar(CView* parent);

    // In whole percent of `maximum`, for which 0 stands for 100.
    void SetProgress(uint32_t value, uint32_t maximum);
    // A percentage.
    void SetValue(GuiValue value) override;

    void ApplyAttributes(Attributes attributes) override;
    void SetState(ControlState state) override;
    CView* GetContentContainer() override { return GetView(); }
    bool PaintsContent() const override { return ShowsFrame(); }
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void FitFill();

    CView* const fill_;
    Color fillColor_ = 0xFFF08040;
    std::optional<int> percent_;  // before the first value, the fill is as wide as the bar
};

}  // namespace ovani
