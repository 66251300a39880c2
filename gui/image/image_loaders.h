// Reading and decoding a picture from each of the places that hold them. All give null on failure and cache nothing.
#pragma once

#include "gui/image/image_cache.h"

namespace ovani {

Image LoadImageFromPath(std::u16string_view path);
/// From the raw section of a firmware file.
Image LoadImageFromFv(const Guid& file);
Image LoadImageFromPackage(const Guid& package, uint16_t id);

}  // namespace ovani
