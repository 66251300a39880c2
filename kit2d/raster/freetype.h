// The one FreeType instance, which both typefaces and shapes use.
#pragma once

#include <ft2build.h>

#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace ovani::kit2d {

// FreeType's coordinates are in 1/64 pixel.
inline constexpr int kSubpixels = 64;

// Null when it cannot be started, which makes every FreeType call fail cleanly.
FT_Library FreeTypeLibrary();

}  // namespace ovani::kit2d
