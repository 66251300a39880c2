// The date, the weekday and the time of the real-time clock, with a small button. Pressing either activates it.
#pragma once

#include <string>

#include "gui/controls/control.h"
#include "gui/core/widget_timer.h"

namespace ovani {

class CButton;

// Names a weekday, Sunday being 0. Until the program gives its own, which can translate, the names are English.
using WeekdayNamer = std::u16string (*)(int weekday);
void SetWeekdayNamer(WeekdayNamer namer);

class CClockWidget final : public CInteractiveControl {
public:
    explicit CClockWidget(CView* parent);

    void ApplyAttributes(Attributes attributes) override;
    void SetState(ControlState state) override;
    CView* GetContentContainer() override;
    void OnActivate() override;
    void RefreshAppearance() override;

    bool PaintsContent() const override { return ShowsFrame(); }
    void OnClick(const PointerEvent&) override { OnActivate(); }
    bool OnAction(EngineAction action) override;

private:
    void OnHoverChanged(const PointerEvent& event) override;
    void PlaceTexts();
    void ShowTime();

    CTextBox* const date_;
    CTextBox* const time_;
    CTextBox* const weekday_;
    CButton* const button_;
    CWidgetTimer timer_;
};

}  // namespace ovani
