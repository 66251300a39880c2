// The frame around the tabbed pages. Left and right, wherever they are left unused, go to its tab bar, and its owner
// learns which item of a page has the focus (ControlEvent::FocusedItemChanged). The keys that move through a page,
// left unused by the tab bar, scroll the page in front when none of its rows can take the focus.
#pragma once

#include "gui/containers/page_container.h"

namespace ovani {

class COvaniSetupPageContainer final : public CPageContainer {
public:
    static constexpr ControlClassId kClassId{u"COvaniSetupPageContainer"};

    explicit COvaniSetupPageContainer(CView* parent);

    bool OnAction(EngineAction) override { return false; }
    void OnEvent(GuiEventCode code) override;

private:
    void StepTabBar(EngineAction action);
    void ScrollPageInFront(EngineAction action);
    void ReportFocusedItem();

    bool steppingTabBar_ = false;
};

}  // namespace ovani
