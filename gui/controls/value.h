// What a control shows and edits: a value, the type that says how to read it, the options or bounds it may take, and
// the conversions between values and text.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/uefi/types.h"

namespace ovani {

enum class GuiValueType : uint8_t {
    None = 0,
    Unsigned8 = 101,
    Unsigned16 = 102,
    Unsigned32 = 103,
    Unsigned64 = 104,
    Text = 105,
    OneOf = 106,  // the index of the chosen option; where there are no options, that option's text
    Flag = 107,
    Date = 108,
    Time = 109,
    Signed8 = 110,
    Signed16 = 111,
    Signed32 = 112,
    Signed64 = 113,
    Password = 114,
    ReadOnlyText = 115,
    HourMinute = 116,
    Readout = 117,  // a live text that its control shows unconverted
};

constexpr bool IsSignedType(GuiValueType type) {
    return type >= GuiValueType::Signed8 && type <= GuiValueType::Signed64;
}
constexpr bool IsNumberType(GuiValueType type) {
    return IsSignedType(type) || (type >= GuiValueType::Unsigned8 && type <= GuiValueType::Unsigned64);
}

// The display flags of an IFR numeric question.
enum class DisplayBase : uint8_t { SignedDecimal = 0x00, UnsignedDecimal = 0x10, Hexadecimal = 0x20 };

// Nothing, a number (also a flag or an option index), a text, a date and time, or an order of ids.
class GuiValue {
public:
    GuiValue() = default;
    template <std::integral T>
    GuiValue(T number) : value_(static_cast<uint64_t>(number)) {}
    GuiValue(std::u16string text) : value_(std::move(text)) {}
    GuiValue(std::u16string_view text) : value_(std::u16string(text)) {}
    GuiValue(const char16_t* text) : value_(std::u16string(text)) {}
    GuiValue(const efi::Time& time) : value_(time) {}
    GuiValue(std::vector<uint16_t> order) : value_(std::move(order)) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsNumber() const { return std::holds_alternative<uint64_t>(value_); }
    bool IsText() const { return std::holds_alternative<std::u16string>(value_); }

    // Each of these gives 0, an empty text or null for a value of another kind.
    uint64_t Number() const;
    std::u16string_view Text() const;
    const efi::Time* Time() const { return std::get_if<efi::Time>(&value_); }
    const std::vector<uint16_t>* Order() const { return std::get_if<std::vector<uint16_t>>(&value_); }

    // Empties the value, overwriting a text first: it may be a password.
    void Wipe();

    bool operator==(const GuiValue& other) const;

private:
    std::variant<std::monostate, uint64_t, std::u16string, efi::Time, std::vector<uint16_t>> value_;
};

struct TextLengths {
    uint16_t minimum = 0;
    uint16_t maximum = 0;

    bool operator==(const TextLengths&) const = default;
};

struct OneOfOptions {
    std::vector<std::u16string> texts;
    std::u16string overrideText{};  // when not empty, a drop-down shows this in place of the chosen option

    bool operator==(const OneOfOptions&) const = default;
};

// The bounds are read with the width and sign of the control's value type.
struct NumberBounds {
    uint64_t minimum = 0;
    uint64_t maximum = 0;
    uint64_t step = 1;
    DisplayBase base = DisplayBase::SignedDecimal;

    bool operator==(const NumberBounds&) const = default;
};

using OptionSet = std::variant<std::monostate, TextLengths, OneOfOptions, NumberBounds>;

// Which alternative of OptionSet an item is to be given.
enum class OptionKind : uint8_t { None, TextLengths, OneOf, NumberBounds };

// The text of a value; none when the type has no text form or the value is not of the type's kind.
std::optional<std::u16string> SetupValueToText(const GuiValue& value, GuiValueType type,
                                               DisplayBase base = DisplayBase::SignedDecimal);

// Parses a number or copies a text. A number keeps all 64 bits whatever the type's width, so that the caller can check
// its range. Empty for the other types, a bad hexadecimal digit, and a number that 64 bits of that sign cannot hold.
GuiValue SetupTextToValue(std::u16string_view text, GuiValueType type, DisplayBase base);

// Cuts a stored number to the width of its type, and extends the sign of a signed type to 64 bits.
uint64_t ReadNumberValue(uint64_t stored, GuiValueType type);

// The characters that a number needs, its minus sign included; 0 for the number 0.
size_t CountValueDigits(uint64_t stored, DisplayBase base, GuiValueType type);

std::u16string FormatDecimal(int64_t value);
std::optional<uint64_t> ParseHexValue(std::u16string_view text);

}  // namespace ovani
