#include "gui/text/text_layout.h"

#include <algorithm>
#include <array>
#include <optional>

#include "kit2d/canvas.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

using TextView = std::u16string_view;

constexpr int kCaretHeight = 16;

constexpr unsigned kFirstColorCode = 30;
// A colour sequence ends with an 'm' within this many characters after its opening.
constexpr size_t kMaxSequenceParameters = 8;
constexpr std::array<Color, 16> kTextColors = {
    0xFF000000, 0xFFFF0037, 0xFF178918, 0xFFFFF100, 0xFF5BEBE5, 0xFFF421CC, 0xFF08E0E0, 0xFF9E9E9E,
    0xFF101010, 0xFF1010FF, 0xFF10FF10, 0xFF10FFFF, 0xFFFF1010, 0xFFFF10F0, 0xFFFFFF10, 0xFFFFFFFF,
};

// The length of what opens a colour sequence at the start of the text, or 0.
size_t SequenceOpening(TextView text) {
    for (const TextView opening : {TextView(u"\x1B["), TextView(u"\\x1b[")}) {
        if (text.starts_with(opening)) return opening.size();
    }
    return 0;
}

// The colour code stands between the first two semicolons.
std::optional<Color> SequenceColor(TextView parameters) {
    const size_t first = parameters.find(u';');
    const size_t second = first == parameters.npos ? first : parameters.find(u';', first + 1);
    if (second == parameters.npos) return std::nullopt;
    unsigned code = 0;
    for (const char16_t character : parameters.substr(first + 1, second - first - 1)) {
        if (IsDigit(character)) code = code * 10 + static_cast<unsigned>(character - u'0');
    }
    const unsigned row = code - kFirstColorCode;
    return kTextColors[row < kTextColors.size() ? row : 0];
}

bool IsBlank(char32_t character) { return character >= 1 && character <= u' '; }

// Chinese and Japanese put no blanks between words, so a line may break beside any of their characters (Korean does
// put blanks, and breaks at them).
bool IsIdeographic(char32_t character) {
    return (character >= 0x3000 && character <= 0x30FF) || (character >= 0x3400 && character <= 0x4DBF) ||
           (character >= 0x4E00 && character <= 0x9FFF) || (character >= 0xF900 && character <= 0xFAFF) ||
           (character >= 0xFF00 && character <= 0xFFEF);
}

// Marks that stay with the character before them, and those that stay with the one after.
constexpr std::u16string_view kNoBreakBefore =
    u"、。，．・：；？！ー）」』】〕〉》ぁぃぅぇぉっゃゅょァィゥェォッャュョ!),.:;?]}";
constexpr std::u16string_view kNoBreakAfter = u"（「『【〔〈《([{";

bool MayBreakBetween(char32_t before, char32_t after) {
    if (IsBlank(before) || IsBlank(after) || !(IsIdeographic(before) || IsIdeographic(after))) return false;
    const auto isIn = [](std::u16string_view marks, char32_t character) {
        return character <= 0xFFFF && marks.find(static_cast<char16_t>(character)) != marks.npos;
    };
    return !isIn(kNoBreakBefore, after) && !isIn(kNoBreakAfter, before);
}

TextView WithoutTrailingBlanks(TextView text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Sums glyph advances as the 2D kit does when it draws.
class Pen {
public:
    explicit Pen(const kit2d::Font& font) : font_(font) {}

    // Returns the whole pixels covered so far.
    int64_t Advance(char32_t character) {
        const kit2d::GlyphMetrics glyph = font_.MeasureGlyph(character);
        position_ += glyph.advance + kit2d::AutoKerning(std::exchange(rightDelta_, glyph.rightDelta), glyph.leftDelta);
        return position_ / kit2d::kFixedOne;
    }

private:
    const kit2d::Font& font_;
    int64_t position_ = 0;
    int rightDelta_ = 0;
};

kit2d::Point PointAt(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

ColoredText ColoredText::Parse(TextView source) {
    ColoredText text;
    text.display.reserve(source.size());
    while (!source.empty()) {
        if (const size_t opening = SequenceOpening(source)) {
            const TextView parameters = source.substr(opening, kMaxSequenceParameters + 1);
            const size_t closing = parameters.find(u'm');
            if (const auto color = SequenceColor(parameters.substr(0, closing))) {
                text.colors.push_back({text.display.size(), *color});
            }
            // Without its end the sequence is no sequence, and is shown; its colour still counts.
            if (closing != parameters.npos) {
                source.remove_prefix(opening + closing + 1);
                continue;
            }
        }
        text.display += source.front() == u'\t' || source.front() == u'\r' ? u' ' : source.front();
        source.remove_prefix(1);
    }
    return text;
}

int MeasureTextWidth(TextView text, const kit2d::Font& font) { return font.MeasureText(text); }

size_t CountCharsToWidth(TextView text, const kit2d::Font& font, int width) {
    Pen pen(font);
    size_t length = 0;
    while (length < text.size()) {
        if (pen.Advance(kit2d::NextCodePoint(text, length)) >= width) break;
    }
    return length;
}

size_t WrapLineLength(TextView text, const kit2d::Font& font, int width) {
    if (const size_t lineFeed = text.find(u'\n'); lineFeed != text.npos) text = text.substr(0, lineFeed + 1);
    Pen pen(font);
    size_t wordStart = 0;
    for (size_t next = 0; next < text.size();) {
        const size_t at = next;
        const char32_t character = kit2d::NextCodePoint(text, next);
        if (at > 0 && ((IsBlank(text[at - 1]) && !IsBlank(character)) || MayBreakBetween(text[at - 1], character)))
            wordStart = at;
        if (pen.Advance(character) <= width) continue;

        if (IsBlank(character)) {
            while (next < text.size() && IsBlank(text[next])) ++next;
            return next;
        }
        if (wordStart > 0) return wordStart;
        return at > 0 ? at : next;
    }
    return text.size();
}

TextLayout::TextLayout(const ColoredText& text, const TextFormat& format) : text_(text), format_(format) {
    if (format_.box.Width() <= 0) return;
    BreakLines();
    PlaceLines();
}

void TextLayout::BreakLines() {
    const TextView text = text_.display;
    const auto lineLength = format_.wordBreak ? WrapLineLength : CountCharsToWidth;
    size_t start = 0;
    do {
        const size_t length = lineLength(text.substr(start), format_.font, format_.box.Width());
        if (lineCount_++ < kMaxLines) lines_.push_back({.start = start, .length = length});
        start += length;
    } while (format_.multiLine && start < text.size());
}

void TextLayout::PlaceLines() {
    const float room = static_cast<float>(format_.box.Height()) - MeasureTextHeight();
    auto top = static_cast<float>(format_.box.top);
    if (format_.vertical == Alignment::Center) top += room / 2;
    if (format_.vertical == Alignment::End) top += room;

    const float ascent = format_.font.Metrics().ascent;
    size_t placed = 0;
    for (Line& line : lines_) {
        if (placed > 0 && top >= static_cast<float>(format_.box.bottom)) break;
        const bool isLast = line.start + line.length == text_.display.size();
        line.width = MeasureTextWidth(isLast ? TextOf(line) : WithoutTrailingBlanks(TextOf(line)), format_.font);
        line.x = LineX(line.width);
        line.baseline = kit2d::Round(top - ascent);
        top += format_.lineHeight;
        ++placed;
    }
    lines_.resize(placed);
}

int TextLayout::LineX(int width) const {
    if (format_.horizontal == Alignment::Center) return format_.viewWidth / 2 - width / 2;
    return format_.horizontal == Alignment::End ? format_.viewWidth - width : format_.box.left;
}

TextView TextLayout::TextOf(const Line& line) const { return TextView(text_.display).substr(line.start, line.length); }

IntRect TextLayout::Bounds() const {
    const int ascent = kit2d::Round(format_.font.Metrics().ascent);
    IntRect bounds;
    for (const Line& line : lines_) {
        bounds = bounds.Joined(
            IntRect::FromSize(line.x, line.baseline + ascent, line.width, kit2d::Round(format_.lineHeight)));
    }
    return bounds;
}

void TextLayout::DrawPlain(kit2d::Canvas& canvas, kit2d::Paint paint) const {
    paint.font = format_.font;
    for (const Line& line : lines_) canvas.DrawText(TextOf(line), PointAt(line.x, line.baseline), paint);
}

void TextLayout::Draw(kit2d::Canvas& canvas, kit2d::Paint paint) const {
    paint.font = format_.font;
    auto change = text_.colors.begin();
    for (const Line& line : lines_) {
        const TextView text = TextOf(line);
        for (size_t from = 0; from < text.size();) {
            for (; change != text_.colors.end() && change->position <= line.start + from; ++change) {
                paint.color = change->color;
            }
            const size_t to = change == text_.colors.end() ? text.size() : change->position - line.start;
            const int x = line.x + MeasureTextWidth(text.substr(0, from), format_.font);
            canvas.DrawText(text.substr(from, to - from), PointAt(x, line.baseline), paint);
            from = to;
        }
    }
}

void TextLayout::DrawCaret(kit2d::Canvas& canvas, size_t position, const kit2d::Paint& paint) const {
    const auto line = std::find_if(lines_.begin(), lines_.end(),
                                   [position](const Line& line) { return position <= line.start + line.length; });
    if (line == lines_.end()) return;
    const TextView before = TextOf(*line).substr(0, position - line->start);
    const int width = MeasureTextWidth(before, format_.font);
    int x = line->x + width;
    int baseline = line->baseline;

    const bool wrapped = position < text_.display.size() || width > format_.box.Width();
    const bool followsBreak = before.ends_with(u'\n') || (before.ends_with(u' ') && wrapped);
    if (format_.multiLine && before.size() == line->length && followsBreak) {
        x = line + 1 != lines_.end() ? line[1].x : LineX(0);
        baseline += kit2d::Round(format_.lineHeight);
    }
    canvas.DrawRect(kit2d::ToRect({x, baseline - kCaretHeight, x + 1, baseline}), paint);
}

}  // namespace ovani
