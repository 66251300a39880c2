/*
 * Turns stored values into text and back, and compares and wipes GuiValue. A number is kept as 64
 * raw bits, which ReadNumberValue narrows and sign-extends by type before they are formatted.
 * Parsing checks for overflow at every digit but does not narrow. A failed parse is an empty
 * optional, which SetupTextToValue turns into an empty GuiValue.
 */
#include "gui/controls/value.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/base/format.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

// Appends a digit to `number`; false when that would overflow it.
bool AppendDigit(uint64_t& number, uint64_t radix, uint64_t digit) {
    // On failure `number` may hold a wrapped result, so the caller must drop it. In decimal,
    // 1844674407370955161 with digit 5 just fits; with digit 6 the addition overflows.
    return !__builtin_mul_overflow(number, radix, &number) && !__builtin_add_overflow(number, digit, &number);
}

// Reads blanks, a sign and digits, up to the first other character.
std::optional<uint64_t> ParseDecimalValue(std::u16string_view text, bool isSigned) {
    // For blank text the search gives npos, which remove_prefix may not take; min turns it into
    // the text's length.
    text.remove_prefix(std::min(text.find_first_not_of(u" \t\n\v\f\r"), text.size()));
    const bool negative = text.starts_with(u'-');
    if (negative || text.starts_with(u'+')) text.remove_prefix(1);

    // Text without digits gives 0 and not a failure; "12x" gives 12.
    uint64_t magnitude = 0;
    for (size_t i = 0; i < text.size() && IsDigit(text[i]); ++i) {
        if (!AppendDigit(magnitude, 10, text[i] - u'0')) return std::nullopt;
    }
    constexpr uint64_t kLargestSigned = std::numeric_limits<int64_t>::max();
    // A negative magnitude may be one larger, down to -2^63. The subtraction wraps to two's
    // complement: "-1" becomes 64 set bits.
    if (negative) return magnitude <= kLargestSigned + 1 ? std::optional(0 - magnitude) : std::nullopt;
    return !isSigned || magnitude <= kLargestSigned ? std::optional(magnitude) : std::nullopt;
}

std::u16string FormatNumberValue(uint64_t stored, GuiValueType type, DisplayBase base) {
    const uint64_t number = ReadNumberValue(stored, type);
    // The sign is already extended, so a Signed8 of -1 gives sixteen F digits here.
    if (base == DisplayBase::Hexadecimal) return Format(u"%lX", number);
    return IsSignedType(type) ? FormatDecimal(static_cast<int64_t>(number)) : Format(u"%lu", number);
}

std::u16string FormatTimeValue(const efi::Time& time, GuiValueType type) {
    if (type == GuiValueType::Date) return Format(u"%02d/%02d/%04d", time.month, time.day, time.year);
    if (type == GuiValueType::HourMinute) return Format(u"%02d:%02d", time.hour, time.minute);
    return Format(u"%02d:%02d:%02d", time.hour, time.minute, time.second);
}

}  // namespace

uint64_t GuiValue::Number() const {
    const auto* number = std::get_if<uint64_t>(&value_);
    return number ? *number : 0;
}

std::u16string_view GuiValue::Text() const {
    const auto* text = std::get_if<std::u16string>(&value_);
    return text ? *text : std::u16string_view();
}

void GuiValue::Wipe() {
    // The overwriting must come before the assignment, which gives up the text. The qualified name
    // is needed because this method hides the free function.
    if (auto* text = std::get_if<std::u16string>(&value_)) ovani::Wipe(*text);
    value_ = {};
}

bool GuiValue::operator==(const GuiValue& other) const {
    if (value_.index() != other.value_.index()) return false;
    if (Time()) return std::memcmp(Time(), other.Time(), sizeof(efi::Time)) == 0;
    if (Order()) return *Order() == *other.Order();
    // Two empty values end up here as well and are equal: both give 0 and an empty text.
    return Number() == other.Number() && Text() == other.Text();
}

uint64_t ReadNumberValue(uint64_t stored, GuiValueType type) {
    switch (type) {
        case GuiValueType::Unsigned8:
            return static_cast<uint8_t>(stored);
        case GuiValueType::Unsigned16:
            return static_cast<uint16_t>(stored);
        case GuiValueType::Unsigned32:
            return static_cast<uint32_t>(stored);
        case GuiValueType::Signed8:
            // The narrow signed cast comes first so that widening copies the sign: 0xFF becomes
            // -1, returned as 64 set bits.
            return static_cast<uint64_t>(int64_t{static_cast<int8_t>(stored)});
        case GuiValueType::Signed16:
            return static_cast<uint64_t>(int64_t{static_cast<int16_t>(stored)});
        case GuiValueType::Signed32:
            return static_cast<uint64_t>(int64_t{static_cast<int32_t>(stored)});
        default:
            return stored;
    }
}

std::optional<std::u16string> SetupValueToText(const GuiValue& value, GuiValueType type, DisplayBase base) {
    switch (type) {
        case GuiValueType::Text:
        case GuiValueType::OneOf:
        case GuiValueType::Password:
        case GuiValueType::ReadOnlyText:
            // A OneOf that holds an option index is a number, and gives no text here.
            if (!value.IsText()) return std::nullopt;
            return std::u16string(value.Text());
        case GuiValueType::Flag:
            if (!value.IsNumber()) return std::nullopt;
            return value.Number() != 0 ? u"1" : u"0";
        case GuiValueType::Date:
        case GuiValueType::Time:
        case GuiValueType::HourMinute:
            if (!value.Time()) return std::nullopt;
            return FormatTimeValue(*value.Time(), type);
        default:
            if (!IsNumberType(type) || !value.IsNumber()) return std::nullopt;
            return FormatNumberValue(value.Number(), type, base);
    }
}

GuiValue SetupTextToValue(std::u16string_view text, GuiValueType type, DisplayBase base) {
    if (type == GuiValueType::Text || type == GuiValueType::OneOf || type == GuiValueType::Password) return text;
    if (!IsNumberType(type)) return {};
    const auto number =
        base == DisplayBase::Hexadecimal ? ParseHexValue(text) : ParseDecimalValue(text, IsSignedType(type));
    return number ? GuiValue(*number) : GuiValue();
}

size_t CountValueDigits(uint64_t stored, DisplayBase base, GuiValueType type) {
    // The test is on the narrowed number: 0x100 as Unsigned8 is 0 and counts 0, while 0x80 as
    // Signed8 is "-128" and counts 4 in decimal.
    return ReadNumberValue(stored, type) == 0 ? 0 : FormatNumberValue(stored, type, base).size();
}

std::u16string FormatDecimal(int64_t value) { return Format(u"%ld", value); }

std::optional<uint64_t> ParseHexValue(std::u16string_view text) {
    uint64_t number = 0;
    for (const char16_t character : text) {
        const auto digit = HexDigitValue(character);
        // Unlike the decimal parser, this refuses blanks, signs and trailing characters; an empty
        // text still gives 0.
        if (!digit || !AppendDigit(number, 16, *digit)) return std::nullopt;
    }
    return number;
}

}  // namespace ovani
