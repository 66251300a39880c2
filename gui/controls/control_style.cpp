/*
 * Turns a control's attribute list into the values of ControlStyle. Each group of looks is paired
 * with a constant table of attribute codes, and ControlStyle::Read hands the table to
 * ByLook::Read, which fetches the five looks one after another. Layout figures are kept in design
 * pixels and become screen pixels only when ScaledSpacing is called.
 */
#include "gui/controls/control_style.h"

#include "gui/core/scale.h"

namespace ovani {

// The horizontal figures take the x scale and the vertical ones the y scale. crossSize, listStart
// and listGap are not in the result and stay in design pixels.
FlowSpacing LayoutParameters::ScaledSpacing() const {
    return {ScaleX(leftMargin), ScaleY(topMargin), ScaleX(gapX), ScaleY(gapY)};
}
namespace {

// The attributes that set one thing for each look.
using LookAttributes = ByLook<Attribute>;
using enum Attribute;

// The order in these tables must be that of ByLook's members: normal, focused, disabled, hover,
// hoverFocused. The entries share one type, so a swapped pair would still compile and give one
// look the value of another.
constexpr LookAttributes kTextColors{TextColor, FocusedTextColor, DisabledTextColor, HoverTextColor,
                                     HoverFocusedTextColor};
constexpr LookAttributes kBackgroundColors{BackgroundColor, FocusedBackgroundColor, DisabledBackgroundColor,
                                           HoverBackgroundColor, HoverFocusedBackgroundColor};
constexpr LookAttributes kBorderColors{BorderColor, FocusedBorderColor, DisabledBorderColor, HoverBorderColor,
                                       HoverFocusedBorderColor};
constexpr LookAttributes kFillColors{FillColor, FocusedFillColor, DisabledFillColor, HoverFillColor,
                                     HoverFocusedFillColor};
constexpr LookAttributes kImages{Image, FocusedImage, DisabledImage, HoverImage, HoverFocusedImage};
constexpr LookAttributes kIcons{Icon, FocusedIcon, DisabledIcon, HoverIcon, HoverFocusedIcon};

}  // namespace

void ControlStyle::Read(Attributes attributes) {
    text.Read(attributes, kTextColors);
    background.Read(attributes, kBackgroundColors);
    border.Read(attributes, kBorderColors);
    fill.Read(attributes, kFillColors);
    attributes.Read(SelectedTextColor, selectedText);
    images.Read(attributes, kImages);
    icons.Read(attributes, kIcons);

    attributes.Read(LabelText, labelText);
    if (const auto file = attributes.Find<Guid>(Font)) font = *file;
    attributes.Read(FontSize, fontSize);

    attributes.Read(LayoutHorizontal, layout.horizontal);
    attributes.Read(LayoutCrossSize, layout.crossSize);
    attributes.Read(LayoutLeftMargin, layout.leftMargin);
    attributes.Read(LayoutTopMargin, layout.topMargin);
    attributes.Read(LayoutGapX, layout.gapX);
    attributes.Read(LayoutGapY, layout.gapY);
    attributes.Read(ListStart, layout.listStart);
    attributes.Read(ListGap, layout.listGap);
}

}  // namespace ovani
