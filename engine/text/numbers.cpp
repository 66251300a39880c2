#include "engine/text/numbers.h"

#include "platform/base/format.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

uint64_t ReadDigits(std::u16string_view text, unsigned radix, uint64_t limit) {
    uint64_t value = 0;
    for (const char16_t character : text) {
        const unsigned digit = HexDigitValue(character).value_or(radix);
        if (digit >= radix) break;
        if (value > (limit - digit) / radix) return limit;
        value = value * radix + digit;
    }
    return value;
}

}  // namespace

uint64_t TextToNumber(std::u16string_view text, NumberBase base) {
    switch (base) {
        case NumberBase::Decimal:
            return ReadDigits(text, 10, UINT64_MAX);
        case NumberBase::Hexadecimal:
            return ReadDigits(text, 16, UINT64_MAX);
        case NumberBase::SignedDecimal:
            if (text.starts_with(u'-')) return 0 - ReadDigits(text.substr(1), 10, uint64_t{INT64_MAX} + 1);
            return ReadDigits(text, 10, INT64_MAX);
    }
    return 0;
}

std::u16string FormatTwoDigits(unsigned value) { return Format(u"%02d", value); }

}  // namespace ovani
