#include "engine/expressions/text_operations.h"

#include "engine/variables/config_strings.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

constexpr uint8_t kFindIgnoringCase = 1;
constexpr uint8_t kSpanToFirstInside = 0;
constexpr uint8_t kSpanToFirstOutside = 1;

bool InRanges(char16_t c, std::u16string_view ranges) {
    for (; ranges.size() >= 2; ranges.remove_prefix(2)) {
        if (c >= ranges[0] && c <= ranges[1]) return true;
    }
    return false;
}

}  // namespace

std::optional<std::u16string> ExprToString(uint64_t number, uint8_t format) {
    constexpr std::u16string_view kFormats[] = {u"%ld", u"%ld", u"%lx", u"%lX"};
    if (format >= std::size(kFormats)) return std::nullopt;
    return Format(kFormats[format], static_cast<int64_t>(number));
}

std::optional<uint64_t> ExprToUint(std::u16string_view text) {
    constexpr std::u16string_view kPrefix = u"0X";
    const size_t prefix = ToUpper(text).find(kPrefix);
    if (prefix == text.npos) return 0;
    const Bytes bytes = ConfigHexToBuffer(text.substr(prefix + kPrefix.size()));
    uint64_t number = 0;
    if (CopyBytes(MutableBytesOf(number), bytes) < bytes.size()) return std::nullopt;
    return number;
}

std::optional<uint64_t> ExprFind(std::u16string_view text, std::u16string_view wanted, uint64_t start, uint8_t format) {
    if (format > kFindIgnoringCase) return std::nullopt;
    if (start >= text.size()) return kExprNotFound;
    const size_t position =
        format == kFindIgnoringCase ? ToUpper(text).find(ToUpper(wanted), start) : text.find(wanted, start);
    return position == text.npos ? kExprNotFound : position;
}

std::u16string ExprMid(std::u16string_view text, uint64_t start, uint64_t length) {
    return start < text.size() ? std::u16string(text.substr(start, length)) : std::u16string();
}

std::u16string ExprToken(std::u16string_view text, std::u16string_view delimiter, uint64_t index) {
    if (delimiter.empty()) return std::u16string(index == 0 ? text : u"");
    for (; index > 0; --index) {
        const size_t end = text.find(delimiter);
        if (end == text.npos) return {};
        text.remove_prefix(end + delimiter.size());
    }
    return std::u16string(text.substr(0, text.find(delimiter)));
}

std::optional<uint64_t> ExprSpan(std::u16string_view text, std::u16string_view ranges, uint64_t start, uint8_t flags) {
    if (start >= text.size()) return std::nullopt;
    for (size_t position = start; position < text.size(); ++position) {
        if (flags == (InRanges(text[position], ranges) ? kSpanToFirstInside : kSpanToFirstOutside)) return position;
    }
    return text.size();
}

}  // namespace ovani
