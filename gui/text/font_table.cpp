#include "gui/text/font_table.h"

namespace ovani {

FontTable& GetFontTable() {
    static auto* const table = new FontTable;
    return *table;
}

bool FontTable::Add(const Guid& key, std::vector<uint8_t> file) {
    auto typeface = kit2d::Typeface::Create(std::move(file));
    if (!typeface) return false;
    fonts_.push_back({key, std::move(typeface)});
    return true;
}

kit2d::Font FontTable::GetFont(const FontKey& key, int size) const {
    kit2d::Font font;
    if (size > 0) font.size = static_cast<float>(size);
    if (!fonts_.empty()) font.typeface = fonts_.front().typeface.get();
    for (const Record& record : fonts_) {
        if (record.key != key) continue;
        font.typeface = record.typeface.get();
        break;
    }
    return font;
}

}  // namespace ovani
