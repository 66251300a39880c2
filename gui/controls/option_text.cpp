#include "gui/controls/option_text.h"

#include <algorithm>

#include "platform/base/strings.h"

namespace ovani {
namespace {

struct Field {
    size_t column;
    size_t digits;
};

constexpr Field kTextLength{4, 2};

constexpr Field kMarkupTextColor{7, 8};
constexpr Field kMarkupBackground{16, 8};
constexpr size_t kMarkupTextColumn = 25;

constexpr size_t kStatusModeColumn = 2;
constexpr size_t kStatusColorColumn = 7;
constexpr size_t kStatusBracketColumn = 12;
constexpr size_t kLongestStatus = 128;
constexpr kit2d::Color kStatusRed = 0xFFFF0037;

// Any other character, a lower-case digit too, counts as 0.
uint32_t ReadHexField(std::u16string_view text, Field field) {
    uint32_t value = 0;
    for (const char16_t digit : text.substr(field.column, field.digits)) {
        value = value << 4 | (digit == ToUpper(digit) ? HexDigitValue(digit).value_or(0) : 0);
    }
    return value;
}

}  // namespace

std::optional<ColourMarkup> ParseColourMarkup(std::u16string_view option) {
    if (!option.starts_with(u"[:C") || option.size() < kMarkupTextColumn) return std::nullopt;
    return ColourMarkup{.text = option.substr(kMarkupTextColumn, ReadHexField(option, kTextLength)),
                        .textColor = ReadHexField(option, kMarkupTextColor),
                        .backgroundColor = ReadHexField(option, kMarkupBackground)};
}

std::optional<StatusMarker> FindStatusMarker(const OneOfOptions& options) {
    if (options.texts.size() != 3) return std::nullopt;
    const std::u16string_view marker = options.texts.back();
    if (!marker.starts_with(u"[:") || marker.size() <= kStatusBracketColumn || marker[kStatusBracketColumn] != u']') {
        return std::nullopt;
    }
    const size_t length = std::min<size_t>(ReadHexField(marker, kTextLength), kLongestStatus);
    return StatusMarker{.showsStatus = marker[kStatusModeColumn] != u'N',
                        .text = marker.substr(kStatusBracketColumn + 1, length),
                        .color = marker[kStatusColorColumn] == u'R' ? kStatusRed : kit2d::kWhite};
}

}  // namespace ovani
