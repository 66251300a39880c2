// The two kinds of markup that the text of an option may carry. Both have fixed columns, and any character may stand
// between the fields.
#pragma once

#include <optional>
#include <string_view>

#include "gui/controls/value.h"
#include "kit2d/color.h"

namespace ovani {

// "[:C LL TTTTTTTT BBBBBBBB text": the length of the text, its colour and its background, in upper-case hexadecimal.
struct ColourMarkup {
    std::u16string_view text;
    kit2d::Color textColor;
    kit2d::Color backgroundColor;
};

std::optional<ColourMarkup> ParseColourMarkup(std::u16string_view option);

// "[:M LL C    ]text" as the last of exactly three options is no option. Unless the mode M is 'N', it makes a
// drop-down a status display of that text, in red when C is 'R' and otherwise in white.
struct StatusMarker {
    bool showsStatus;
    std::u16string_view text;
    kit2d::Color color;
};

std::optional<StatusMarker> FindStatusMarker(const OneOfOptions& options);

}  // namespace ovani
