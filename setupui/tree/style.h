// Styles: the attributes that give a widget its look. All distances are design pixels of a 1024x768 screen.
//
//     constexpr Style kWarning{&theme::kBodyText, {{Attribute::TextColor, theme::kDanger}}};
#pragma once

#include <initializer_list>

#include "gui/controls/attributes.h"
#include "gui/core/scale.h"

namespace ovani {

using StyleEntry = AttributeNode;

/// Some entries on top of another style. A style only refers to its entries, so it is either a constant or used up
/// within the expression that spells it out.
struct Style {
    const Style* base = nullptr;
    std::initializer_list<StyleEntry> entries{};
};

/// A place within the parent. Members that are 0 are left to the style, or to the parent's layout.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline constexpr Box kFullScreen{0, 0, kDesignWidth, kDesignHeight};

/// Adds one attribute, scaled to the screen. It takes the place of an earlier one with the same code.
void AppendAttribute(AttributeList& list, const StyleEntry& entry);

/// The attributes of the style, its bases and the box, scaled to the screen.
AttributeList BuildAttributeList(const Style& style, const Box& box = {});

}  // namespace ovani
