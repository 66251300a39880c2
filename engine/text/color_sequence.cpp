#include "engine/text/color_sequence.h"

#include <algorithm>
#include <array>

namespace ovani {
namespace {

constexpr std::u16string_view kOpening = u"\x1B[";
constexpr std::u16string_view kSpelledOpening = u"\\x1b[";
constexpr char16_t kClosing = u'm';
constexpr size_t kMaxParameterLength = 8;

// The ANSI number of each console colour, in console order.
using ColorMap = std::array<uint8_t, 8>;
constexpr ColorMap kAnsiForegroundMap = {30, 34, 32, 36, 31, 35, 33, 37};
constexpr ColorMap kAnsiBackgroundMap = {40, 44, 42, 46, 41, 45, 43, 47};

int ConsoleColor(const ColorMap& map, uint8_t ansiNumber) {
    const auto found = std::find(map.begin(), map.end(), ansiNumber);
    return found == map.end() ? 0 : static_cast<int>(found - map.begin());
}

}  // namespace

TextAttribute ColorSequence::AppliedTo(TextAttribute base) const {
    int attribute = base;
    if (background) attribute = (attribute & ink::kMask) | ConsoleColor(kAnsiBackgroundMap, *background) << 4;
    if (foreground) attribute = (attribute & paper::kMask) | ConsoleColor(kAnsiForegroundMap, *foreground);
    if (intensity) attribute = (attribute & ~ink::kBright) | *intensity * ink::kBright;
    return static_cast<TextAttribute>(attribute);
}

std::optional<ColorSequence> ParseColorSequence(std::u16string_view text) {
    if (!text.starts_with(kOpening)) return std::nullopt;
    const std::u16string_view rest = text.substr(kOpening.size(), kMaxParameterLength + 1);
    const size_t closing = rest.find(kClosing);
    if (closing == rest.npos) return std::nullopt;

    // The number in front of the "m" is the background, however few separators came before it.
    ColorSequence sequence;
    sequence.length = kOpening.size() + closing + 1;
    std::optional<uint8_t> number;
    int separators = 0;
    for (const char16_t character : rest.substr(0, closing)) {
        if (character >= u'0' && character <= u'9') {
            number = static_cast<uint8_t>(number.value_or(0) * 10 + (character - u'0'));
        } else if (character == u';' && separators < 2) {
            (separators++ == 0 ? sequence.intensity : sequence.foreground) = number;
            number.reset();
        }
    }
    sequence.background = number;
    return sequence;
}

std::u16string_view CarryColorSequence(std::u16string_view line) {
    std::u16string_view last;
    for (size_t at = line.find(kOpening); at != line.npos; at = line.find(kOpening, at + 1)) {
        if (const auto sequence = ParseColorSequence(line.substr(at))) last = line.substr(at, sequence->length);
    }
    return last;
}

std::u16string StripColorSequences(std::u16string_view text) {
    std::u16string plain;
    plain.reserve(text.size());
    while (!text.empty()) {
        if (text.starts_with(kOpening) || text.starts_with(kSpelledOpening)) {
            const size_t closing = text.find(kClosing);
            if (closing == text.npos) break;
            text.remove_prefix(closing + 1);
        } else {
            plain += text.front();
            text.remove_prefix(1);
        }
    }
    return plain;
}

}  // namespace ovani
