// In-band colour changes of a text: ESC [ intensity ; foreground ; background m, with the ANSI colour numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text/attribute.h"

namespace ovani {

struct ColorSequence {
    size_t length = 0;  // in characters, the closing "m" included
    std::optional<uint8_t> intensity;
    std::optional<uint8_t> foreground;
    std::optional<uint8_t> background;

    /// `base` with the parts that the sequence gives replaced.
    TextAttribute AppliedTo(TextAttribute base) const;
};

/// The sequence that `text` starts with, if any.
std::optional<ColorSequence> ParseColorSequence(std::u16string_view text);

/// The last sequence of `line`, which is still in force where the next line begins; empty when there is none.
std::u16string_view CarryColorSequence(std::u16string_view line);

/// Also removes sequences whose ESC is spelled out as "\x1b", as some HII strings have them.
std::u16string StripColorSequences(std::u16string_view text);

}  // namespace ovani
