/*
 * Fills, copies and blends rows of premultiplied pixels. Opaque and empty pixels take shortcuts,
 * partly two pixels at a time through a 64-bit load or store, and the rest go through the
 * source-over formula one by one. Callers clip beforehand; a count of 0 does nothing.
 */
#include "kit2d/raster/pixel_rows.h"

namespace ovani::kit2d {
namespace {

// Two neighbouring pixels, at any pixel boundary.
using PixelPair [[gnu::may_alias, gnu::aligned(4)]] = uint64_t;

constexpr Pixel kAlphaBits = 0xFF000000;

constexpr uint64_t Twice(Pixel pixel) { return uint64_t{pixel} << 32 | pixel; }
uint64_t LoadPair(const Pixel* pixels) { return *reinterpret_cast<const PixelPair*>(pixels); }
void StorePair(Pixel* pixels, uint64_t pair) { *reinterpret_cast<PixelPair*>(pixels) = pair; }

void BlendUnfaded(Pixel* destination, const Pixel* source, int count) {
    // Most of a widget's picture is either solid or empty.
    for (; count >= 2; count -= 2, source += 2, destination += 2) {
        const uint64_t pair = LoadPair(source);
        // Two empty pixels leave the destination as it is.
        if (pair == 0) continue;
        // Both pixels must be opaque to be stored as they are; one translucent pixel sends the
        // pair through blending.
        if ((pair & Twice(kAlphaBits)) == Twice(kAlphaBits)) {
            StorePair(destination, pair);
        } else {
            destination[0] = SourceOver(source[0], destination[0]);
            destination[1] = SourceOver(source[1], destination[1]);
        }
    }
    // An odd count leaves one pixel.
    if (count > 0) *destination = SourceOver(*source, *destination);
}

}  // namespace

void FillPixels(Pixel* destination, Pixel pixel, int count) {
#pragma GCC unroll 4
    for (int i = 0; i < count - 1; i += 2) StorePair(destination + i, Twice(pixel));
    // Covers the odd pixel: for 5, pairs start at 0 and 2, and this writes index 4. For an even
    // count it rewrites the last pixel with the same value, which saves a test.
    if (count > 0) destination[count - 1] = pixel;
}

void BlendSolid(Pixel* destination, Pixel pixel, int count) {
    if (AlphaOf(pixel) == kOpaque) return FillPixels(destination, pixel, count);
    // Compares the whole pixel, not just alpha, because source-over still adds colour bits that
    // come with alpha 0.
    if (pixel == 0) return;
    for (int i = 0; i < count; ++i) destination[i] = SourceOver(pixel, destination[i]);
}

void BlendSolid(Pixel* destination, Pixel pixel, const uint8_t* coverage, int count) {
    for (int i = 0; i < count; ++i) {
        if (coverage[i] != 0) destination[i] = SourceOver(ScalePixel(pixel, coverage[i]), destination[i]);
    }
}

void CopyOpaque(Pixel* destination, const Pixel* source, int count) {
#pragma GCC unroll 4
    for (int i = 0; i < count - 1; i += 2) StorePair(destination + i, LoadPair(source + i) | Twice(kAlphaBits));
    // Finishes odd counts and repeats the last pixel of even ones, as in FillPixels.
    if (count > 0) destination[count - 1] = source[count - 1] | kAlphaBits;
}

void BlendOpaque(Pixel* destination, const Pixel* source, uint8_t alpha, int count) {
    if (alpha == kOpaque) return CopyOpaque(destination, source, count);
    for (int i = 0; i < count; ++i) {
        // Alpha is set before scaling, so colour and alpha fade together: white at alpha 128
        // becomes 0x80808080.
        destination[i] = SourceOver(ScalePixel(source[i] | kAlphaBits, alpha), destination[i]);
    }
}

void BlendPixels(Pixel* destination, const Pixel* source, uint8_t alpha, int count) {
    if (alpha == kOpaque) return BlendUnfaded(destination, source, count);
    for (int i = 0; i < count; ++i) {
        if (source[i] != 0) destination[i] = SourceOver(ScalePixel(source[i], alpha), destination[i]);
    }
}

void ScalePixels(Pixel* pixels, const uint8_t* coverage, int count) {
    // Premultiplied colour must shrink with its alpha, so all four channels are scaled.
    for (int i = 0; i < count; ++i) pixels[i] = ScalePixel(pixels[i], coverage[i]);
}

}  // namespace ovani::kit2d
