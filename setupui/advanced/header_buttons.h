// The buttons that the Advanced-mode frame shares with the easy mode. Give their rows `.item = MakeItem<...>` and a
// style that has Attribute::ReportHover, as theme::kHeaderButton and theme::kFlatButton do.
#pragma once

#include "setupui/tree/page_table.h"

namespace ovani {

/// Shows the string in its row's `tag` beside the pointer while it is hovered.
class TooltipButton : public BoardItem {
public:
    using BoardItem::BoardItem;
    void OnHover(bool entered) override;
};

class LanguageButton : public BoardItem {
public:
    using BoardItem::BoardItem;
    void OnHover(bool entered) override;
    void OnActivate(const GuiValue& value) override;
};

class LedButton : public BoardItem {
public:
    using BoardItem::BoardItem;
    void OnHover(bool entered) override;
    void OnActivate(const GuiValue& value) override;
};

/// Shows the FAQ box while it is hovered, and after a press until it loses the focus.
class FaqButton : public BoardItem {
public:
    using BoardItem::BoardItem;
    void OnHover(bool entered) override;
    void OnActivate(const GuiValue& value) override;
};

/// The header that the Advanced-mode frame and the easy mode share, between rows of their own (BuildJoinedPage): the
/// clock, and the buttons from the language to the lighting switch. Its ids are kept clear of the pages' own.
enum : NodeId {
    kHeaderPage = 0xFF00,
    kHeaderButtonList,
    kHeaderFavouritesButton,  // the side pages' buttons, which the easy mode leaves out
    kHeaderFanButton,
    kHeaderLedButton,
};
std::span<const PageRow> HeaderRows();

struct PopupPlace {
    int x;
    int y;
};

/// Where a button's popup goes, in screen pixels.
PopupPlace PopupPlaceBelow(const ItemNode& button);

}  // namespace ovani
