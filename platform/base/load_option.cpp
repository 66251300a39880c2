#include "platform/base/load_option.h"

#include "platform/base/format.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

constexpr size_t kNumberDigits = 4;

}  // namespace

std::optional<LoadOption> LoadOption::Parse(ByteSpan variable) {
    ByteReader reader(variable);
    LoadOption option{.attributes = reader.U32()};
    const uint16_t pathListSize = reader.U16();
    while (const char16_t character = reader.U16()) option.description += character;
    const ByteSpan pathList = reader.Bytes(pathListSize);
    std::optional<DevicePath> path = DevicePath::Parse(pathList);
    if (reader.Overran() || !path) return std::nullopt;

    option.devicePath = std::move(*path);
    option.furtherPaths = ToBytes(pathList.subspan(option.devicePath.View().size()));
    option.optionalData = ToBytes(reader.Rest());
    return option;
}

Bytes LoadOption::ToVariable() const {
    ByteWriter writer;
    writer.U32(attributes).U16(static_cast<uint16_t>(devicePath.View().size() + furtherPaths.size()));
    writer.Append(TerminatedBytes(description)).Append(devicePath.View()).Append(furtherPaths).Append(optionalData);
    return writer.Take();
}

std::u16string OptionVariableName(std::u16string_view prefix, uint16_t number) {
    return Format(u"%s%04X", prefix, number);
}

std::optional<uint16_t> ParseOptionNumber(std::u16string_view name, std::u16string_view prefix) {
    if (name.size() != prefix.size() + kNumberDigits || !EqualsIgnoringCase(name.substr(0, prefix.size()), prefix)) {
        return std::nullopt;
    }
    uint16_t number = 0;
    for (const char16_t character : name.substr(prefix.size())) {
        const std::optional<uint8_t> digit = HexDigitValue(character);
        if (!digit) return std::nullopt;
        number = static_cast<uint16_t>(number * 16 + *digit);
    }
    return number;
}

std::vector<uint16_t> OrderFromBytes(ByteSpan bytes) {
    std::vector<uint16_t> order;
    for (ByteReader reader(bytes); reader.Remaining() >= sizeof(uint16_t);) order.push_back(reader.U16());
    return order;
}

}  // namespace ovani
