// The inner loops of the 2D kit: copying and blending runs of pixels.
#pragma once

#include <cstdint>

#include "kit2d/color.h"

namespace ovani::kit2d {

// A pixel's four channels, each in 16 bits of its own, so that one multiplication scales them all.
using WidePixel = uint64_t;
inline constexpr WidePixel kWideChannels = 0x00FF00FF00FF00FF;
inline constexpr WidePixel kWideHalf = 0x0080008000800080;

constexpr WidePixel Widen(Pixel pixel) { return (pixel | WidePixel{pixel} << 24) & kWideChannels; }
constexpr Pixel Narrow(WidePixel wide) { return static_cast<Pixel>(wide | wide >> 24); }

// Every channel times factor / 255, rounded.
constexpr Pixel ScalePixel(Pixel pixel, uint32_t factor) {
    const WidePixel product = Widen(pixel) * factor + kWideHalf;
    return Narrow((product + (product >> 8 & kWideChannels)) >> 8 & kWideChannels);
}

// From `from` at weight 0 to `to` at weight 256.
constexpr WidePixel Interpolate(WidePixel from, WidePixel to, uint32_t weight) {
    return (from * (256 - weight) + to * weight + kWideHalf) >> 8 & kWideChannels;
}

constexpr Pixel SourceOver(Pixel source, Pixel destination) {
    return source + ScalePixel(destination, kOpaque - AlphaOf(source));
}

constexpr uint8_t ScaleCoverage(uint32_t coverage, uint32_t factor) {
    return static_cast<uint8_t>((coverage * factor + 127) / 255);
}

void FillPixels(Pixel* destination, Pixel pixel, int count);
void BlendSolid(Pixel* destination, Pixel pixel, int count);
void BlendSolid(Pixel* destination, Pixel pixel, const uint8_t* coverage, int count);

// Copies, setting alpha to 255.
void CopyOpaque(Pixel* destination, const Pixel* source, int count);
// As if every source pixel were opaque, then faded to `alpha`.
void BlendOpaque(Pixel* destination, const Pixel* source, uint8_t alpha, int count);
void BlendPixels(Pixel* destination, const Pixel* source, uint8_t alpha, int count);

void ScalePixels(Pixel* pixels, const uint8_t* coverage, int count);

}  // namespace ovani::kit2d
