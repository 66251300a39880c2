// The fonts that the graphical setup has loaded, each named by the GUID of its firmware file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kit2d/typeface.h"
#include "platform/uefi/types.h"

namespace ovani {

// No key means the first font.
using FontKey = std::optional<Guid>;

class FontTable {
public:
    // Takes the bytes of a font file. False when they are no font.
    bool Add(const Guid& key, std::vector<uint8_t> file);
    void Clear() { fonts_.clear(); }

    // An unknown key gives the first font, and an empty table the 2D kit's own. Good until the table is cleared.
    kit2d::Font GetFont(const FontKey& key, int size) const;

private:
    struct Record {
        Guid key;
        std::unique_ptr<kit2d::Typeface> typeface;
    };

    std::vector<Record> fonts_;
};

FontTable& GetFontTable();

}  // namespace ovani
