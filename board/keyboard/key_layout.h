// The keys of the board's on-screen keyboard and where they lie on its picture. The setup chooses the layout by the
// number it passes: 1 is a number pad for decimal numbers; 0 (no edit box open) and 3 (text and hexadecimal numbers)
// are the full keyboard.
#pragma once

#include <cstdint>
#include <span>

namespace ovani::board {

enum class KeyKind : uint8_t { Character, Space, Backspace, Enter, Shift };

struct KeyCap {
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
    KeyKind kind;
    char16_t normal = 0;   // typed without Shift
    char16_t shifted = 0;  // typed with Shift

    bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

struct KeyLayout {
    int width;
    int height;
    std::span<const KeyCap> keys;
};

inline constexpr uint32_t kDecimalLayout = 1;

const KeyLayout& LayoutFor(uint32_t layout);

/// The index of the key under a point of the picture; none in the gaps and outside.
const KeyCap* KeyAt(const KeyLayout& layout, int x, int y);

}  // namespace ovani::board
