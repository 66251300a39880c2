// Colours as callers name them, and pixels as bitmaps store them.
#pragma once

#include <array>
#include <cstdint>

namespace ovani::kit2d {

// 0xAARRGGBB, with red, green and blue independent of alpha.
using Color = uint32_t;

// 0xAARRGGBB, with red, green and blue already multiplied by alpha. In memory that is blue, green, red, alpha: the
// order that the Graphics Output protocol's Blt wants.
using Pixel = uint32_t;

inline constexpr Color kTransparent = 0x00000000;
inline constexpr Color kBlack = 0xFF000000;
inline constexpr Color kWhite = 0xFFFFFFFF;
inline constexpr uint8_t kOpaque = 0xFF;

constexpr Color Argb(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
    return alpha << 24 | red << 16 | green << 8 | blue;
}
constexpr uint8_t AlphaOf(Color color) { return static_cast<uint8_t>(color >> 24); }
constexpr uint8_t RedOf(Color color) { return static_cast<uint8_t>(color >> 16); }
constexpr uint8_t GreenOf(Color color) { return static_cast<uint8_t>(color >> 8); }
constexpr uint8_t BlueOf(Color color) { return static_cast<uint8_t>(color); }
constexpr Color WithAlpha(Color color, uint8_t alpha) { return (color & 0x00FFFFFF) | uint32_t{alpha} << 24; }

constexpr Pixel Premultiply(Color color) {
    const uint32_t alpha = AlphaOf(color);
    const auto scale = [alpha](uint32_t channel) { return (channel * alpha + 127) / 255; };
    return Argb(alpha, scale(RedOf(color)), scale(GreenOf(color)), scale(BlueOf(color)));
}

constexpr Color Unpremultiply(Pixel pixel) {
    const uint32_t alpha = AlphaOf(pixel);
    if (alpha == 0) return kTransparent;
    const auto scale = [alpha](uint32_t channel) {
        return channel < alpha ? (channel * 255 + alpha / 2) / alpha : 255;
    };
    return Argb(alpha, scale(RedOf(pixel)), scale(GreenOf(pixel)), scale(BlueOf(pixel)));
}

// Four rows that give red, green, blue and alpha. Each holds the factors of the old red, green, blue and alpha, then
// a constant; channels run from 0 to 255.
using ColorMatrix = std::array<float, 20>;

}  // namespace ovani::kit2d
