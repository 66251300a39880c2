// What a key or a click means, once the key map has translated it.
#pragma once

#include <cstdint>

namespace ovani {

enum class EngineAction : uint32_t {
    None = 0,
    Left = 1,
    Right = 2,
    Up = 3,
    Down = 4,
    PageUp = 5,
    PageDown = 6,
    Tab = 7,
    ShiftTab = 8,
    Enter = 9,
    Plus = 10,
    Minus = 11,
    Backspace = 12,
    Escape = 13,
    Letter = 14,
    Digit = 15,
    LetterK = 16,
    LetterM = 17,
    Home = 18,
    End = 19,
    PointerClick = 20,
    PointerDown = 21,
    PointerUp = 22,
    Space = 24,
    // No key's: a vertical list's own. It scrolls to the end, whose last row is told that it gained and lost the
    // focus without keeping it.
    RevealEnd = 25,
};

}  // namespace ovani
