/*
 * Starts FreeType on the first call; after a failure, later calls retry.
 */
#include "kit2d/raster/freetype.h"

namespace ovani::kit2d {

FT_Library FreeTypeLibrary() {
    static FT_Library library = nullptr;
    if (library == nullptr && FT_Init_FreeType(&library) != 0) library = nullptr;
    return library;
}

}  // namespace ovani::kit2d
