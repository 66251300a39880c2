// A scrolling row, such as a tab bar. The arrow keys move the focus along it.
#pragma once

#include "gui/containers/list_container.h"

namespace ovani {

class CHorizontalListContainer final : public CListContainer {
public:
    static constexpr ControlClassId kClassId{u"CHorizontalListContainer"};

    explicit CHorizontalListContainer(CView* parent);

    void ApplyAttributes(Attributes attributes) override;
    bool OnAction(EngineAction action) override;
    void OnEvent(GuiEventCode code) override;

private:
    bool Step(Direction direction);
    CView* FindTarget(Direction direction) const;

    bool activateOnFocus_ = false;
    bool stopAtEnds_ = false;
};

}  // namespace ovani
