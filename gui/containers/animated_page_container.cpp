#include "gui/containers/animated_page_container.h"

namespace ovani {

void CAnimatedPageContainer::OnEvent(GuiEventCode code) {
    if (code == GuiEventCode::MoveLeft || code == GuiEventCode::MoveUp) {
        MoveFocusTo(FindNeighborWrapping(Direction::Backward));
    } else if (code == GuiEventCode::MoveRight || code == GuiEventCode::MoveDown || code == GuiEventCode::Tab) {
        MoveFocusTo(FindNeighborWrapping(Direction::Forward));
    } else if (code == GuiEventCode::FocusGained) {
        AdoptFocusedChild();
        GetView()->UpdateHighlight();
    }
}

}  // namespace ovani
