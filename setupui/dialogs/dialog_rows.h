// The rows that give all dialogs one look: the page behind is shaded, and the dialog is a band across the screen.
//
//     constexpr PageRow kRows[] = {
//         DialogRoot(Close), kDialogShade, DialogBand(350), DialogEdge(),
//         DialogTitle(256, str::kBootMenu),
//         DialogButton(638, 534, str::kCancel, Close),
//     };
#pragma once

#include "setupui/theme/theme.h"
#include "setupui/tree/page_table.h"

namespace ovani {

inline constexpr int kDialogTop = 229;
inline constexpr int kDialogButtonWidth = 130;
inline constexpr int kDialogButtonHeight = 35;

/// The arrow keys and Tab go round the root's children.
constexpr PageRow DialogRoot(ItemHandler onEscape, ItemFactory item = MakeItem<BoardItem>) {
    return {.control = GuiControlType::AnimatedPage, .box = kFullScreen, .handler = onEscape, .item = item};
}

inline constexpr PageRow kDialogShade{
    .control = GuiControlType::StateImage, .box = kFullScreen, .style = {&theme::kShadeArea}};

constexpr PageRow DialogBand(int height, int top = kDialogTop) {
    return {
        .control = GuiControlType::StateImage, .box = {0, top, kDesignWidth, height}, .style = {&theme::kRaisedArea}};
}

/// The accent line along the top of the band.
constexpr PageRow DialogEdge(int top = kDialogTop) {
    return {.control = GuiControlType::StateImage, .box = {0, top, kDesignWidth, 2}, .style = {&theme::kAccentLine}};
}

/// Leaves as much room to its right as `left` does to its left.
constexpr PageRow DialogTitle(int left, efi::StringId text, int top = kDialogTop) {
    return {.control = GuiControlType::Label,
            .box = {left, top + 14, kDesignWidth - 2 * left},
            .style = {&theme::kTitle},
            .text = text};
}

constexpr PageRow DialogButton(int x, int y, efi::StringId text, ItemHandler handler) {
    return {.control = GuiControlType::Button,
            .box = {x, y, kDialogButtonWidth, kDialogButtonHeight},
            .style = {&theme::kButton},
            .text = text,
            .handler = handler};
}

/// For one of the rows above that is looked up later.
constexpr PageRow WithId(NodeId id, PageRow row) {
    row.id = id;
    return row;
}

}  // namespace ovani
