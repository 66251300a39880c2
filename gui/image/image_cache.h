// Every picture on the screen comes through this cache, which decodes it once and keeps it for the rest of the run.
// What cannot be loaded gives the placeholder, is not cached, and is tried again at the next request.
#pragma once

#include <memory>
#include <string_view>

#include "gui/image/image_source.h"
#include "kit2d/bitmap.h"
#include "platform/base/bytes.h"

namespace ovani {

/// Null draws nothing. Whoever shows an image holds on to it, so that a replaced one lives as long as it is shown.
using Image = std::shared_ptr<const kit2d::Bitmap>;

/// "invalid.png" of any file system, looked for only once; null when there is none.
Image GetPlaceholderImage();

/// Null, not the placeholder, for a source that names no picture.
Image GetCachedImage(const ImageSource& source);
/// Image `id` of the board's package `guid`; with id 0, the picture in the firmware file `guid`.
Image GetCachedImage(const Guid& guid, uint16_t id);
/// `path` is the name of a resource stream, such as "file://IMAGES\LOGO.PNG".
Image GetCachedImageByPath(std::u16string_view path);

/// Makes an image of raw pixels and caches it under `key`, in place of an earlier one. Pixels beyond width x height
/// are dropped, and missing ones are transparent.
Image AddRawImage(ByteSpan pixels, int width, int height, const Guid& key);

}  // namespace ovani
