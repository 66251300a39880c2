// The scrolling column that holds the rows of a page. The keys move the focus from row to row and keep it in sight, or
// scroll the column where no row can take the focus.
#pragma once

#include "gui/containers/list_container.h"

namespace ovani {

class CVerticalListContainer final : public CListContainer {
public:
    static constexpr ControlClassId kClassId{u"CVerticalListContainer"};

    explicit CVerticalListContainer(CView* parent);

    // On a list of which no row can take the focus, the keys that move through a page scroll it all the same: Up and
    // Down by a row, the others as they would with a focused row. False for other keys, and where a row can take it.
    bool ScrollWithoutFocus(EngineAction action);

    // How far the content can still scroll that way.
    int RoomToScroll(Direction direction) const;
    // Scrolls just far enough to show a view of the content, without the usual gap.
    void RevealAtOnce(const CView* target);
    // How far the content is scrolled, now or once it comes to rest, and putting it back at such a place as far as it
    // still reaches: so that what opened in place and scrolled the list to show itself can leave the page as it was.
    int ScrollOffset() const { return -inner_->GetY(); }
    int SettledOffset();
    void ScrollBackTo(int offset);

    bool OnAction(EngineAction action) override;
    void OnEvent(GuiEventCode code) override;

private:
    void Step(Direction direction);
    // Returns the first (last) view that can take the focus.
    CView* ScrollToEnd(Direction direction);
    void TurnPage(Direction direction);
    void ScrollByRow(Direction direction);
    int PageDistance(Direction direction) const;
    const CView* RowAround(const CView* view) const;
};

}  // namespace ovani
