#include "setupui/tree/style.h"

#include <algorithm>

namespace ovani {
namespace {

void AppendStyle(AttributeList& list, const Style& style) {
    if (style.base) AppendStyle(list, *style.base);
    for (const StyleEntry& entry : style.entries) AppendAttribute(list, entry);
}

}  // namespace

void AppendAttribute(AttributeList& list, const StyleEntry& entry) {
    std::erase_if(list, [&](const AttributeNode& earlier) { return earlier.Code() == entry.Code(); });
    list.push_back(entry.Scaled(HorizontalScale(), VerticalScale()));
}

AttributeList BuildAttributeList(const Style& style, const Box& box) {
    AttributeList list;
    AppendStyle(list, style);
    const std::pair<Attribute, int> geometry[] = {
        {Attribute::X, box.x}, {Attribute::Y, box.y}, {Attribute::Width, box.width}, {Attribute::Height, box.height}};
    for (const auto& [code, distance] : geometry) {
        if (distance != 0) AppendAttribute(list, {code, distance});
    }
    return list;
}

}  // namespace ovani
