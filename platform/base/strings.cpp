#include "platform/base/strings.h"

#include <algorithm>

namespace ovani {
namespace {

template <typename Char>
bool EqualFolded(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return ToUpper(x) == ToUpper(y); });
}

template <typename Char>
void WipeText(std::basic_string<Char>& secret) {
    secret.resize(secret.capacity());
    Wipe(MutableByteSpan(reinterpret_cast<uint8_t*>(secret.data()), secret.size() * sizeof(Char)));
    secret.clear();
}

}  // namespace

std::u16string TextFromBytes(ByteSpan bytes) {
    std::u16string text;
    ByteReader reader(bytes);
    while (const char16_t c = reader.U16()) text += c;
    return text;
}

std::string AsciiFromBytes(ByteSpan bytes) { return {bytes.begin(), std::find(bytes.begin(), bytes.end(), 0)}; }

Bytes TerminatedBytes(std::u16string_view text) {
    Bytes bytes((text.size() + 1) * sizeof(char16_t));
    CopyBytes(bytes, BytesOfElements(text));
    return bytes;
}

void CopyText(std::span<char16_t> buffer, std::u16string_view text) {
    if (!buffer.empty()) buffer[text.copy(buffer.data(), buffer.size() - 1)] = u'\0';
}

std::u16string Widen(std::string_view ascii) {
    std::u16string text;
    text.reserve(ascii.size());
    for (const char c : ascii) text += static_cast<uint8_t>(c);
    return text;
}

std::string Narrow(std::u16string_view text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (const char16_t c : text) ascii += c < 0x80 ? static_cast<char>(c) : '?';
    return ascii;
}

std::string ToUtf8(std::u16string_view text) {
    const auto trailing = [](int bits) { return static_cast<char>(0x80 | (bits & 0x3F)); };
    std::string utf8;
    for (const char16_t c : text) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += {static_cast<char>(0xC0 | c >> 6), trailing(c)};
        } else {
            utf8 += {static_cast<char>(0xE0 | c >> 12), trailing(c >> 6), trailing(c)};
        }
    }
    return utf8;
}

std::u16string ToUpper(std::u16string_view text) {
    std::u16string upper(text);
    for (char16_t& c : upper) c = ToUpper(c);
    return upper;
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) { return EqualFolded(a, b); }
bool EqualsIgnoringCase(std::string_view a, std::string_view b) { return EqualFolded(a, b); }

std::u16string_view Trim(std::u16string_view text) {
    const size_t first = text.find_first_not_of(u' ');
    if (first == text.npos) return {};
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

void Wipe(std::u16string& secret) { WipeText(secret); }
void Wipe(std::string& secret) { WipeText(secret); }

}  // namespace ovani
