#include "engine/expressions/text_operations.h"

#include <limits>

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

// The first `wanted` at or after `start`, else npos; nothing when the work runs out. Each place tried costs the
// characters compared there, so that a search costs what it does and one that cannot finish stops early.
std::optional<size_t> Search(std::u16string_view text, std::u16string_view wanted, size_t start, TextWork& work) {
    for (size_t at = start; at <= text.size() && wanted.size() <= text.size() - at; ++at) {
        size_t same = 0;
        while (same < wanted.size() && text[at + same] == wanted[same]) ++same;
        if (!work.Take(same + 1)) return std::nullopt;
        if (same == wanted.size()) return at;
    }
    return text.npos;
}

std::optional<uint64_t> Position(std::optional<size_t> found) {
    if (!found) return std::nullopt;
    return *found == std::u16string_view::npos ? kExprNotFound : *found;
}

}  // namespace

bool TextWork::Take(uint64_t characters) {
    if (characters > left_) End();
    if (ranOut_) return false;
    left_ -= characters;
    return true;
}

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

std::optional<uint64_t> ExprFind(std::u16string_view text, std::u16string_view wanted, uint64_t start, uint8_t format,
                                 TextWork& work) {
    if (format > kFindIgnoringCase) return std::nullopt;
    if (start >= text.size()) return kExprNotFound;
    if (format != kFindIgnoringCase) return Position(Search(text, wanted, start, work));
    if (!work.Take(text.size() + wanted.size())) return std::nullopt;
    return Position(Search(ToUpper(text), ToUpper(wanted), start, work));
}

std::u16string ExprMid(std::u16string_view text, uint64_t start, uint64_t length) {
    return start < text.size() ? std::u16string(text.substr(start, length)) : std::u16string();
}

std::u16string ExprToken(std::u16string_view text, std::u16string_view delimiter, uint64_t index, TextWork& work) {
    if (delimiter.empty()) return std::u16string(index == 0 ? text : u"");
    for (;; --index) {
        const auto end = Search(text, delimiter, 0, work);
        if (!end) return {};
        if (index == 0) return std::u16string(text.substr(0, *end));
        if (*end == text.npos) return {};
        text.remove_prefix(*end + delimiter.size());
    }
}

std::optional<uint64_t> ExprSpan(std::u16string_view text, std::u16string_view ranges, uint64_t start, uint8_t flags,
                                 TextWork& work) {
    if (start >= text.size()) return std::nullopt;
    const uint64_t comparedEach = 1 + ranges.size() / 2;
    for (size_t position = start; position < text.size(); ++position) {
        if (!work.Take(comparedEach)) return std::nullopt;
        if (flags == (InRanges(text[position], ranges) ? kSpanToFirstInside : kSpanToFirstOutside)) return position;
    }
    return text.size();
}

uint64_t ExprMatchCost(size_t text, std::u16string_view pattern) {
    constexpr uint64_t kMost = std::numeric_limits<uint64_t>::max();
    // Each place in the pattern is reached once for each way in which the stars before it can have shared out the
    // text so far: at most (text + stars) choose stars. Stars that end the pattern match whatever is left as soon as
    // they are reached, which happens once: they multiply nothing, and walk the rest of the text at most.
    const size_t trailingStars = pattern.size() - (pattern.find_last_not_of(u'*') + 1);
    uint64_t ways = 1;
    uint64_t stars = 0;
    for (const char16_t c : pattern.substr(0, pattern.size() - trailingStars)) {
        if (c != u'*') continue;
        ++stars;
        if (ways > kMost / (text + stars)) return kMost;
        ways = ways * (text + stars) / stars;
    }
    const uint64_t places = pattern.size() + 1;
    if (ways > (kMost - text - trailingStars) / places) return kMost;
    return ways * places + text + trailingStars;
}

}  // namespace ovani
