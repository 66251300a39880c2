/*
 * Lays out the on-screen keyboards and finds the key under a point. A builder moves a cursor along
 * rows of half-key columns and turns each key into a pixel rectangle with its characters. The two
 * finished layouts are made on the first request and shared from then on.
 */
#include "board/keyboard/key_layout.h"

#include <string_view>
#include <vector>

namespace ovani::board {
namespace {

// Widths are counted in half keys, so that rows can be staggered as on a real keyboard.
constexpr int kHalfKey = 22;
// Equal to two half keys, so an ordinary key of two halves is a square: 2 * 22 - 4 = 40 pixels
// wide and 44 - 4 = 40 high.
constexpr int kRowPitch = 44;
constexpr int kGap = 4;
constexpr int kMargin = 6;

struct RowKey {
    int halves;
    KeyKind kind;
    char16_t normal = 0;
    char16_t shifted = 0;
};

class LayoutBuilder {
public:
    // The last key needs no gap behind it, so one gap is taken off before the margins are added:
    // 30 halves give 30 * 22 - 4 + 12 = 668 pixels.
    explicit LayoutBuilder(int halvesWide) : width_(halvesWide * kHalfKey - kGap + 2 * kMargin) {}

    // One key of two halves for each pair of characters: what is typed without Shift, then with it.
    LayoutBuilder& Characters(std::u16string_view pairs) {
        // A last character without a partner is ignored.
        for (size_t i = 0; i + 1 < pairs.size(); i += 2) Key({2, KeyKind::Character, pairs[i], pairs[i + 1]});
        return *this;
    }
    // Places the key at the cursor and moves on by its width. A key of two halves at column 2
    // starts at 6 + 2 * 22 = 50 pixels.
    LayoutBuilder& Key(RowKey key) {
        keys_.push_back({static_cast<int16_t>(kMargin + column_ * kHalfKey),
                         static_cast<int16_t>(kMargin + row_ * kRowPitch),
                         static_cast<int16_t>(key.halves * kHalfKey - kGap), static_cast<int16_t>(kRowPitch - kGap),
                         key.kind, key.normal, key.shifted});
        column_ += key.halves;
        return *this;
    }
    LayoutBuilder& Skip(int halves) {
        column_ += halves;
        return *this;
    }
    LayoutBuilder& NextRow() {
        ++row_;
        column_ = 0;
        return *this;
    }
    // Rows count from 0, so the height uses one more than the last row: the full layout ends in
    // row 4 and is 5 * 44 - 4 + 12 = 228 pixels high.
    KeyLayout Build() const { return {width_, (row_ + 1) * kRowPitch - kGap + 2 * kMargin, keys_}; }

private:
    std::vector<KeyCap> keys_;
    int width_;
    int row_ = 0;
    int column_ = 0;
};

// The first four rows must each fill 30 halves: the top one has 13 pairs, 26 halves, and a
// Backspace of 4. The builder is static and keeps its keys, so this must run once, as it does in
// LayoutFor; a second run would add to the first.
KeyLayout BuildFullLayout() {
    static LayoutBuilder builder(30);
    builder.Characters(u"`~1!2@3#4$5%6^7&8*9(0)-_=+").Key({4, KeyKind::Backspace});
    builder.NextRow().Skip(3).Characters(u"qQwWeErRtTyYuUiIoOpP[{]}").Key({3, KeyKind::Character, u'\\', u'|'});
    builder.NextRow().Skip(4).Characters(u"aAsSdDfFgGhHjJkKlL;:'\"").Key({4, KeyKind::Enter});
    builder.NextRow().Key({5, KeyKind::Shift}).Characters(u"zZxXcCvVbBnNmM,<.>/?").Key({5, KeyKind::Shift});
    builder.NextRow().Skip(8).Key({14, KeyKind::Space, u' ', u' '});
    return builder.Build();
}

// Plus and minus step a number, as they do on the keyboard.
KeyLayout BuildNumberPad() {
    static LayoutBuilder builder(8);
    builder.Characters(u"7788").Characters(u"99").Key({2, KeyKind::Backspace});
    builder.NextRow().Characters(u"445566--");
    builder.NextRow().Characters(u"112233++");
    builder.NextRow().Key({4, KeyKind::Character, u'0', u'0'}).Key({4, KeyKind::Enter});
    return builder.Build();
}

}  // namespace

// Any value other than kDecimalLayout gets the full keyboard. The references stay valid, as both
// layouts are static.
const KeyLayout& LayoutFor(uint32_t layout) {
    static const KeyLayout full = BuildFullLayout();
    static const KeyLayout numberPad = BuildNumberPad();
    return layout == kDecimalLayout ? numberPad : full;
}

// Returns null when no key contains the point. The pointer leads into the given layout and lives
// no longer than it.
const KeyCap* KeyAt(const KeyLayout& layout, int x, int y) {
    for (const KeyCap& key : layout.keys) {
        if (key.Contains(x, y)) return &key;
    }
    return nullptr;
}

}  // namespace ovani::board
