// For controls that choose pictures by number.
#pragma once

#include "gui/controls/control_style.h"

namespace ovani {

// Picture `id` of the package that the style's normal picture comes from, or else of the default package.
constexpr ImageSource PackageImage(const ControlStyle& style, uint16_t id) {
    const ImageSource& normal = style.images.normal;
    return ImageSource::FromPackage(id, normal.kind == ImageSource::Kind::Package ? normal.guid : kDefaultImagePackage);
}

}  // namespace ovani
