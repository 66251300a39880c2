// A fixed page is a constant table of rows, beside its few handlers:
//
//     enum : NodeId { kBand = 1, kMessage };
//     constexpr PageRow kRows[] = {
//         {.control = GuiControlType::AnimatedPage, .box = kFullScreen, .handler = Close},
//         {.id = kBand, .control = GuiControlType::Page, .box = {0, 229, 1024, 350}, .style = {&theme::kRaisedArea}},
//         {.id = kMessage, .parent = kBand, .control = GuiControlType::Label, .box = {225, 50, 600},
//          .style = {&theme::kBodyText, {{Attribute::TextAlign, theme::kAlignCentre}}}},
//         {.parent = kBand, .control = GuiControlType::Button, .box = {520, 305, 130, 35}, .style = {&theme::kButton},
//          .text = str::kOk, .handler = Close},
//     };
//
//     ItemNode& page = BuildPage(kRows);
//     BoardItemOf(page, kMessage).SetValue(text);
//     ShowPage(&page);
#pragma once

#include <initializer_list>
#include <memory>
#include <span>

#include "setupui/tree/item_node.h"

namespace ovani {

using ItemFactory = std::unique_ptr<ItemDescriptor> (*)(const PageRow& row);

/// For a row's `item`: `MakeItem<MyItem>`, where MyItem derives from BoardItem and inherits its constructor.
template <typename Item>
std::unique_ptr<ItemDescriptor> MakeItem(const PageRow& row) {
    return std::make_unique<Item>(row);
}

/// The first row of a table is its root. The others follow in display order, each after its parent.
struct PageRow {
    NodeId id = 0;      // needed only by parents and by rows that are looked up
    NodeId parent = 0;  // 0 is the root
    GuiControlType control = GuiControlType::None;
    Box box{};
    Style style{};
    efi::StringId text = 0;
    /// By default what the control usually shows: a text, an option's index, a flag, a date or a time.
    GuiValueType valueType = GuiValueType::None;
    ItemHandler handler{};
    uint32_t tag = 0;
    ItemFactory item = MakeItem<BoardItem>;
};

/// Builds a page for the session, without the `omitted` rows and what lies below them.
ItemNode& BuildPage(std::span<const PageRow> rows, std::span<const NodeId> omitted = {});
/// The same from tables one after the other, for a block of rows that two pages share. The first row is the root.
ItemNode& BuildJoinedPage(std::initializer_list<std::span<const PageRow>> tables, std::span<const NodeId> omitted = {});

/// Builds a table as a subtree, the last child of `parent`. Its widgets come with the next SyncNodeWidgets.
ItemNode& AppendRows(ItemNode& parent, std::span<const PageRow> rows);
ItemNode& AppendRow(ItemNode& parent, const PageRow& row);
/// The same with an item that the caller made.
ItemNode& AppendRow(ItemNode& parent, const PageRow& row, std::unique_ptr<ItemDescriptor> item);

/// The item of a row that the page is known to have.
BoardItem& BoardItemOf(const ItemNode& page, NodeId id);

}  // namespace ovani
