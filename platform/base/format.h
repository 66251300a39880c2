// The firmware's formatted print. Formats may come from string packages, so nothing about them is trusted: the
// arguments carry their types, one that is missing or of the wrong kind prints as "?", and widths are capped.
//
//   %s %a  text, UCS-2 or ASCII     %d %u  decimal         %x %X  hexadecimal, lower and upper case
//   %c     character                %g     GUID            %r     status by name        %p  pointer
//
// The flags '-' and '0', a width or '*', a precision and the size prefix 'l' are understood. A line feed stays one.
#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/uefi/types.h"

namespace ovani {

struct FormatArgument {
    enum class Kind : uint8_t { Signed, Unsigned, Text, Ascii, Guid };

    template <std::integral T>
    FormatArgument(T value)
        : kind(std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned),
          size(sizeof value),
          number(static_cast<uint64_t>(value)) {}
    template <typename T>
    requires std::is_enum_v<T> FormatArgument(T value)
        : FormatArgument(static_cast<std::underlying_type_t<T>>(value)) {}
    FormatArgument(std::u16string_view text) : kind(Kind::Text), size(text.size()), data(text.data()) {}
    FormatArgument(std::string_view text) : kind(Kind::Ascii), size(text.size()), data(text.data()) {}
    FormatArgument(const std::u16string& text) : FormatArgument(std::u16string_view(text)) {}
    FormatArgument(const std::string& text) : FormatArgument(std::string_view(text)) {}
    FormatArgument(const char16_t* text) : FormatArgument(std::u16string_view(text ? text : u"")) {}
    FormatArgument(const char* text) : FormatArgument(std::string_view(text ? text : "")) {}
    FormatArgument(const Guid& guid) : kind(Kind::Guid), data(&guid) {}
    FormatArgument(const void* pointer) : FormatArgument(reinterpret_cast<uintptr_t>(pointer)) {}

    Kind kind;
    size_t size = 0;  // of a number in bytes, of a text in characters
    uint64_t number = 0;
    const void* data = nullptr;
};

using FormatArguments = std::initializer_list<FormatArgument>;

std::u16string FormatList(std::u16string_view format, FormatArguments arguments);
std::string FormatList(std::string_view format, FormatArguments arguments);

template <typename... Arguments>
std::u16string Format(std::u16string_view format, const Arguments&... arguments) {
    return FormatList(format, {FormatArgument(arguments)...});
}

template <typename... Arguments>
std::string Format(std::string_view format, const Arguments&... arguments) {
    return FormatList(format, {FormatArgument(arguments)...});
}

/// "EFI_NOT_FOUND" and so on; the number for a status without a name.
std::string StatusName(Status status);

}  // namespace ovani
