// The colours, pictures, font and layout figures that the common attributes give a control.
#pragma once

#include <string_view>

#include "gui/controls/attributes.h"
#include "gui/layout/flow_layout.h"
#include "gui/text/font_table.h"
#include "kit2d/color.h"

namespace ovani {

enum class Look { Normal, Focused, Disabled, Hover, HoverFocused };

template <typename T>
struct ByLook {
    T normal{};
    T focused{};
    T disabled{};
    T hover{};
    T hoverFocused{};

    constexpr const T& operator[](Look look) const {
        const T* const members[] = {&normal, &focused, &disabled, &hover, &hoverFocused};
        return *members[static_cast<size_t>(look)];
    }

    // `codes` names the attribute of each look.
    void Read(Attributes attributes, const ByLook<Attribute>& codes) {
        attributes.Read(codes.normal, normal);
        attributes.Read(codes.focused, focused);
        attributes.Read(codes.disabled, disabled);
        attributes.Read(codes.hover, hover);
        attributes.Read(codes.hoverFocused, hoverFocused);
    }
};

// In design pixels; see the Layout and List attributes.
struct LayoutParameters {
    int horizontal = -1;  // 0 vertical, 1 horizontal, -1 not given
    int crossSize = 0;
    int leftMargin = 0;
    int topMargin = 0;
    int gapX = 0;
    int gapY = 0;
    int listStart = 0;
    int listGap = 0;

    // The margins and gaps in screen pixels.
    FlowSpacing ScaledSpacing() const;
};

// A colour of 0 and an empty picture are "not given": what is showing stays.
struct ControlStyle {
    ByLook<kit2d::Color> text{.normal = 0xFF404040};
    ByLook<kit2d::Color> background{};
    ByLook<kit2d::Color> border{.normal = kit2d::kWhite, .focused = 0xFFF2B700, .hover = 0xFFF2B700};
    ByLook<kit2d::Color> fill{.normal = 0x33FFFFFF, .focused = 0x33FFFFFF, .disabled = 0x0CFFFFFF, .hover = 0x33FFFFFF};
    kit2d::Color selectedText = 0;
    ByLook<ImageSource> images{};
    ByLook<ImageSource> icons{};

    std::u16string_view labelText{};
    FontKey font{};
    int fontSize = 0;  // 0 is the class's own size
    LayoutParameters layout{};

    void Read(Attributes attributes);
};

}  // namespace ovani
