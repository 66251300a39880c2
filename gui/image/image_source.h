// Names a picture without loading it, so that style tables can hold pictures as constants.
#pragma once

#include <cstdint>
#include <string_view>

#include "include/protocols/image_package.h"

namespace ovani {

struct ImageSource {
    enum class Kind : uint8_t { None, Package, FirmwareFile, Path };

    // Image 0 of a package stands for "no picture".
    static constexpr ImageSource FromPackage(uint16_t id, const Guid& package = kDefaultImagePackage) {
        return id == 0 ? ImageSource{} : ImageSource{.kind = Kind::Package, .id = id, .guid = package};
    }
    static constexpr ImageSource FromFirmwareFile(const Guid& file) {
        return {.kind = Kind::FirmwareFile, .guid = file};
    }
    // The path is not copied: pass a literal.
    static constexpr ImageSource FromPath(std::u16string_view path) { return {.kind = Kind::Path, .path = path}; }

    constexpr explicit operator bool() const { return kind != Kind::None; }
    constexpr bool operator==(const ImageSource&) const = default;

    Kind kind = Kind::None;
    uint16_t id = 0;
    Guid guid{};  // the package, or the firmware file
    std::u16string_view path{};
};

}  // namespace ovani
