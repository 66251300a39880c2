// UCS-2 text: conversions, comparisons and wiping.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/bytes.h"

namespace ovani {

/// Empty for a null pointer.
inline std::u16string_view ViewOf(const char16_t* text) { return text ? text : std::u16string_view(); }

/// The text in a fixed field, which lacks the terminator when it is full.
template <typename Char, size_t N>
std::basic_string_view<Char> FieldText(const Char (&field)[N]) {
    const std::basic_string_view<Char> whole(field, N);
    return whole.substr(0, whole.find(Char{}));
}

/// The UCS-2 text in outside bytes, up to its terminator or their end.
std::u16string TextFromBytes(ByteSpan bytes);
/// The same for 8-bit text.
std::string AsciiFromBytes(ByteSpan bytes);
/// The bytes of a text and its terminator.
Bytes TerminatedBytes(std::u16string_view text);

/// Copies what fits and always terminates, unless the buffer is empty.
void CopyText(std::span<char16_t> buffer, std::u16string_view text);

std::u16string Widen(std::string_view ascii);
/// Characters beyond ASCII become '?'.
std::string Narrow(std::u16string_view text);
std::string ToUtf8(std::u16string_view text);

/// Case is that of ASCII letters.
constexpr char16_t ToUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }
constexpr char16_t ToLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }
std::u16string ToUpper(std::u16string_view text);
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
inline bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
    return EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
constexpr bool IsLetter(char16_t c) { return ToUpper(c) != ToLower(c); }

constexpr std::optional<uint8_t> HexDigitValue(char16_t c) {
    if (IsDigit(c)) return static_cast<uint8_t>(c - u'0');
    const char16_t upper = ToUpper(c);
    if (upper >= u'A' && upper <= u'F') return static_cast<uint8_t>(upper - u'A' + 10);
    return std::nullopt;
}

/// Without leading and trailing spaces.
std::u16string_view Trim(std::u16string_view text);
inline std::u16string_view TrimEnd(std::u16string_view text) { return text.substr(0, text.find_last_not_of(u' ') + 1); }

/// Zeroes all of a secret's storage and empties it. Reserve room for a secret first: growing leaves copies behind.
void Wipe(std::u16string& secret);
void Wipe(std::string& secret);

}  // namespace ovani
