// A round dial with a scale from 0 to 900 along an arc, a needle of two pictures, and the value as text.
#pragma once

#include "gui/controls/control.h"

namespace ovani {

class CDialGauge final : public CControl {
public:
    explicit CDialGauge(CView* parent);

    // Clockwise from straight up.
    int GetNeedleRotation() const { return needle_->GetRotation(); }

    void ApplyAttributes(Attributes attributes) override;
    void SetValue(GuiValue value) override;
    void SetOptions(OptionSet options) override;
    CView* GetContentContainer() override { return GetView(); }

    void PaintContent(kit2d::Canvas& canvas) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    CView* const needle_;
    CView* const secondNeedle_;  // a cap or a shadow, which turns with the first
    CTextBox* const valueText_;

    // Degrees, clockwise from three o'clock.
    int startAngle_ = 0;
    int endAngle_ = 0;
    DisplayBase base_ = DisplayBase::SignedDecimal;
};

}  // namespace ovani
