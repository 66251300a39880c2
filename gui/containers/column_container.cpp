/*
 * Holds draggable tiles in an inner view and keeps three things in step: the places the layout
 * gives, the focus chain and the keys. A key can arrive as an action or as an event, and one table
 * turns both into a chain target. When the pointer is released, the tile is dropped first, and the
 * chain is then reordered by the places that result.
 */
#include "gui/containers/column_container.h"

#include <algorithm>

#include "gui/core/focus_chain.h"
#include "gui/layout/reorder_layout.h"

namespace ovani {
namespace {

struct Move {
    EngineAction key;
    GuiEventCode event;  // what a tile makes of the key
    FocusTarget target;
};

constexpr Move kMoves[] = {
    {EngineAction::Left, GuiEventCode::MoveLeft, FocusTarget::Previous},
    {EngineAction::Up, GuiEventCode::MoveUp, FocusTarget::Previous},
    {EngineAction::Right, GuiEventCode::MoveRight, FocusTarget::Next},
    {EngineAction::Down, GuiEventCode::MoveDown, FocusTarget::Next},
    {EngineAction::Home, GuiEventCode::Home, FocusTarget::FirstEnabled},
    {EngineAction::End, GuiEventCode::End, FocusTarget::LastEnabled},
};

}  // namespace

CColumnContainer::CColumnContainer(CView* parent)
    : CContainer(parent), inner_(CView::Create(GetContentView())), layout_(inner_->SetLayout<CColumnLayout>()) {}

void CColumnContainer::ApplyAttributes(Attributes attributes) {
    CContainer::ApplyAttributes(attributes);
    // The spacing has to be in the layout before Relayout, or the tiles would be placed with the
    // old figure.
    layout_->SetSpacing(GetStyle().layout.ScaledSpacing());
    inner_->Relayout();
}

void CColumnContainer::OnRelease(const PointerEvent&) {
    layout_->Drop(*inner_);
    std::vector<CView*> tiles = layout_->Children();
    // Tiles that are hidden or cannot take the focus are left out of the new order.
    std::erase_if(tiles, [](const CView* tile) { return !tile->GetVisible() || !tile->GetFocusable(); });
    // Sorted by x, and by y where x is equal: (0, 50) comes before (100, 0).
    std::sort(tiles.begin(), tiles.end(), [](const CView* a, const CView* b) {
        return std::pair(a->GetX(), a->GetY()) < std::pair(b->GetX(), b->GetY());
    });
    GetFocusChain().Reorder(tiles);
}

bool CColumnContainer::OnAction(EngineAction action) {
    for (const Move& move : kMoves) {
        if (move.key == action) return MoveFocusTo(GetFocusChain().Navigate(move.target));
    }
    return false;
}

void CColumnContainer::OnEvent(GuiEventCode code) {
    for (const Move& move : kMoves) {
        // There is no return here, so an event that moved the focus still reaches the base class.
        if (move.event == code) OnAction(move.key);
    }
    CContainer::OnEvent(code);
}

void CColumnContainer::OnWidthChanged() {
    CContainer::OnWidthChanged();
    inner_->SetWidth(GetContentView()->GetWidth());
}

void CColumnContainer::OnHeightChanged() {
    CContainer::OnHeightChanged();
    inner_->SetHeight(GetContentView()->GetHeight());
}

}  // namespace ovani
