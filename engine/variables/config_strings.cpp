#include "engine/variables/config_strings.h"

#include <algorithm>

#include "platform/base/format.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

constexpr std::u16string_view kGuidKey = u"GUID=";
constexpr std::u16string_view kNameKey = u"&NAME=";
constexpr std::u16string_view kPathKey = u"&PATH=";
constexpr std::u16string_view kOffsetKey = u"&OFFSET=";
constexpr std::u16string_view kWidthKey = u"&WIDTH=";
constexpr std::u16string_view kValueKey = u"&VALUE=";

constexpr std::u16string_view kLowerDigits = u"0123456789abcdef";
constexpr std::u16string_view kUpperDigits = u"0123456789ABCDEF";
constexpr size_t kDigitsPerCharacter = 4;
constexpr size_t kWidestNumber = sizeof(uint64_t);

void AppendByte(std::u16string& text, uint8_t byte, std::u16string_view digits) {
    text += digits[byte >> 4];
    text += digits[byte & 0xF];
}

void AppendInMemoryOrder(std::u16string& text, ByteSpan bytes) {
    for (const uint8_t byte : bytes) AppendByte(text, byte, kLowerDigits);
}

void AppendNumber(std::u16string& text, ByteSpan bytes) {
    for (size_t i = bytes.size(); i-- > 0;) AppendByte(text, bytes[i], kUpperDigits);
}

void AppendCharacters(std::u16string& text, std::u16string_view characters, std::u16string_view digits) {
    for (const char16_t c : characters) {
        AppendByte(text, static_cast<uint8_t>(c >> 8), digits);
        AppendByte(text, static_cast<uint8_t>(c), digits);
    }
}

std::u16string_view LeadingHexDigits(std::u16string_view text) {
    size_t count = 0;
    while (count < text.size() && HexDigitValue(text[count])) ++count;
    return text.substr(0, count);
}

// Moves `text` behind the next `key`.
bool SkipPast(std::u16string_view& text, std::u16string_view key) {
    const size_t position = text.find(key);
    if (position == text.npos) return false;
    text.remove_prefix(position + key.size());
    return true;
}

bool SkipHeader(std::u16string_view& results) {
    return results.starts_with(kGuidKey) && SkipPast(results, kNameKey) && SkipPast(results, kPathKey);
}

// Takes `key` and its digits from the start of `text`.
std::optional<std::u16string_view> TakeElement(std::u16string_view& text, std::u16string_view key) {
    if (!text.starts_with(key)) return std::nullopt;
    const std::u16string_view digits = LeadingHexDigits(text.substr(key.size()));
    text.remove_prefix(key.size() + digits.size());
    return digits.empty() ? std::nullopt : std::optional(digits);
}

size_t NumberUpTo(std::u16string_view digits, size_t limit) {
    size_t number = 0;
    for (const char16_t digit : digits) number = std::min(number * 16 + *HexDigitValue(digit), limit);
    return number;
}

Bytes NumberOfWidth(std::u16string_view text, size_t width) {
    Bytes number = ConfigHexToBuffer(text);
    number.resize(width);
    return number;
}

}  // namespace

std::u16string ConfigHdrFormat(const Guid& guid, std::u16string_view name, ByteSpan devicePath) {
    std::u16string header(kGuidKey);
    AppendInMemoryOrder(header, BytesOf(guid));
    header += kNameKey;
    AppendCharacters(header, name, kLowerDigits);
    header += kPathKey;
    AppendInMemoryOrder(header, devicePath);
    return header;
}

void ConfigAppendOffsetWidth(std::u16string& config, size_t offset, size_t width) {
    config += Format(u"&OFFSET=%x&WIDTH=%x", offset, width);
}

void ConfigAppendBlock(std::u16string& config, ByteSpan data) {
    ConfigAppendOffsetWidth(config, 0, data.size());
    config += kValueKey;
    AppendNumber(config, data);
}

void ConfigAppendNamedValue(std::u16string& config, std::u16string_view name, ByteSpan data) {
    config.append(u"&").append(name).append(u"=");
    if (data.size() > kWidestNumber) {
        AppendCharacters(config, TextFromBytes(data), kUpperDigits);
    } else {
        AppendNumber(config, data);
    }
    config += u'&';
}

Bytes ConfigHexToBuffer(std::u16string_view text) {
    const std::u16string_view digits = LeadingHexDigits(text);
    Bytes number((digits.size() + 1) / 2);
    for (size_t i = 0; i < digits.size(); ++i) {
        number[i / 2] |= static_cast<uint8_t>(*HexDigitValue(digits[digits.size() - 1 - i]) << (i % 2 * 4));
    }
    return number;
}

Bytes ConfigValueToBuffer(std::u16string_view text, size_t width) {
    if (width <= kWidestNumber) return NumberOfWidth(text, width);
    ByteWriter characters;
    for (auto digits = LeadingHexDigits(text); digits.size() >= kDigitsPerCharacter;
         digits.remove_prefix(kDigitsPerCharacter)) {
        characters.Append(ConfigHexToBuffer(digits.substr(0, kDigitsPerCharacter)));
    }
    Bytes value = characters.Take();
    value.resize(width);
    return value;
}

std::optional<Bytes> ConfigResultBlock(std::u16string_view results, size_t width) {
    if (!SkipHeader(results) || !SkipPast(results, kOffsetKey) || !SkipPast(results, kWidthKey) ||
        !SkipPast(results, kValueKey)) {
        return std::nullopt;
    }
    return NumberOfWidth(results, width);
}

std::optional<Bytes> ConfigResultNamedValue(std::u16string_view results, std::u16string_view name, size_t width) {
    if (!SkipHeader(results) || !SkipPast(results, std::u16string(u"&").append(name).append(u"="))) return std::nullopt;
    return ConfigValueToBuffer(results, width);
}

std::optional<std::vector<ConfigBlock>> ConfigParseBlocks(std::u16string_view config, size_t size) {
    const size_t first = config.find(kOffsetKey);
    if (first == config.npos) return std::nullopt;
    config.remove_prefix(first);

    // Whatever follows the groups, such as the alternative configurations of a default store, is not the value.
    std::vector<ConfigBlock> blocks;
    while (config.starts_with(kOffsetKey)) {
        const auto offsetDigits = TakeElement(config, kOffsetKey);
        const auto widthDigits = TakeElement(config, kWidthKey);
        const auto value = TakeElement(config, kValueKey);
        if (!offsetDigits || !widthDigits || !value) return std::nullopt;
        const size_t offset = NumberUpTo(*offsetDigits, size);
        const size_t width = NumberUpTo(*widthDigits, size - offset);
        if (width != 0) blocks.push_back({offset, NumberOfWidth(*value, width)});
    }
    return blocks;
}

std::u16string ConfigStripValues(std::u16string_view config) {
    std::u16string request;
    while (!config.empty()) {
        const std::u16string_view element = config.substr(0, config.find(u'&', 1));
        if (!element.starts_with(kValueKey)) request += element;
        config.remove_prefix(element.size());
    }
    return request;
}

}  // namespace ovani
