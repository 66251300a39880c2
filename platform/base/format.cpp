#include "platform/base/format.h"

#include <algorithm>

#include "platform/base/strings.h"

namespace ovani {
namespace {

using Kind = FormatArgument::Kind;

constexpr size_t kMaxWidth = 256;
constexpr std::u16string_view kWrongArgument = u"?";

struct Conversion {
    bool leftAligned = false;
    bool zeroPadded = false;
    size_t width = 0;
    std::optional<size_t> precision;
    char16_t letter = 0;
};

bool IsNumber(const FormatArgument& argument) {
    return argument.kind == Kind::Signed || argument.kind == Kind::Unsigned;
}

/// The bits of a number at its own size, without sign extension.
uint64_t Bits(const FormatArgument& argument) {
    return argument.size >= sizeof(uint64_t) ? argument.number
                                             : argument.number & ((uint64_t{1} << 8 * argument.size) - 1);
}

std::u16string Digits(uint64_t value, unsigned base, const Conversion& conversion) {
    const char* digits = conversion.letter == u'x' ? "0123456789abcdef" : "0123456789ABCDEF";
    std::u16string text;
    do {
        text.insert(text.begin(), digits[value % base]);
        value /= base;
    } while (value != 0 || text.size() < conversion.precision.value_or(0));
    return text;
}

std::u16string GuidText(const Guid& guid) {
    const uint8_t* tail = guid.data4;
    return Format(u"%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.data1, guid.data2, guid.data3, tail[0],
                  tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
}

std::u16string ConvertNumber(const Conversion& conversion, const FormatArgument& argument) {
    switch (conversion.letter) {
        case u'd':
            if (argument.kind == Kind::Signed && static_cast<int64_t>(argument.number) < 0)
                return u'-' + Digits(0 - argument.number, 10, conversion);
            [[fallthrough]];
        case u'u':
            return Digits(Bits(argument), 10, conversion);
        case u'x':
        case u'X':
        case u'p':
            return Digits(Bits(argument), 16, conversion);
        case u'c':
            return std::u16string(1, static_cast<char16_t>(Bits(argument)));
        case u'r':
            return Widen(StatusName(static_cast<Status>(argument.number)));
        default:
            return std::u16string(kWrongArgument);
    }
}

std::u16string Convert(const Conversion& conversion, const FormatArgument& argument) {
    if (IsNumber(argument)) return ConvertNumber(conversion, argument);

    const bool wantsText = conversion.letter == u's' || conversion.letter == u'S' || conversion.letter == u'a';
    const size_t length = std::min(argument.size, conversion.precision.value_or(argument.size));
    if (wantsText && argument.kind == Kind::Text) return {static_cast<const char16_t*>(argument.data), length};
    if (wantsText && argument.kind == Kind::Ascii) return Widen({static_cast<const char*>(argument.data), length});
    if (conversion.letter == u'g' && argument.kind == Kind::Guid)
        return GuidText(*static_cast<const Guid*>(argument.data));
    return std::u16string(kWrongArgument);
}

std::u16string Padded(std::u16string text, const Conversion& conversion) {
    if (text.size() >= conversion.width) return text;
    const size_t padding = conversion.width - text.size();
    if (conversion.leftAligned) return text.append(padding, u' ');
    if (conversion.zeroPadded) return text.insert(text.starts_with(u'-') ? 1 : 0, padding, u'0');
    return text.insert(0, padding, u' ');
}

class Formatter {
public:
    Formatter(std::u16string_view format, FormatArguments arguments)
        : format_(format), next_(arguments.begin()), end_(arguments.end()) {}

    std::u16string Run() {
        std::u16string text;
        while (!format_.empty()) {
            if (!Accept(u'%')) {
                text += Take();
            } else if (format_.empty() || Accept(u'%')) {
                text += u'%';
            } else {
                const Conversion conversion = ReadConversion();
                text += next_ == end_ ? kWrongArgument : Padded(Convert(conversion, *next_++), conversion);
            }
        }
        return text;
    }

private:
    char16_t Take() {
        if (format_.empty()) return 0;
        const char16_t c = format_.front();
        format_.remove_prefix(1);
        return c;
    }

    bool Accept(char16_t c) { return format_.starts_with(c) && Take() == c; }

    size_t ReadCount() {
        if (Accept(u'*')) return next_ == end_ ? 0 : std::min<uint64_t>((next_++)->number, kMaxWidth);
        size_t count = 0;
        while (!format_.empty() && IsDigit(format_.front())) count = std::min(count * 10 + (Take() - u'0'), kMaxWidth);
        return count;
    }

    Conversion ReadConversion() {
        Conversion conversion;
        conversion.leftAligned = Accept(u'-');
        conversion.zeroPadded = Accept(u'0');
        conversion.width = ReadCount();
        if (Accept(u'.')) conversion.precision = ReadCount();
        while (Accept(u'l') || Accept(u'L')) continue;
        conversion.letter = Take();
        return conversion;
    }

    std::u16string_view format_;
    const FormatArgument* next_;
    const FormatArgument* end_;
};

constexpr const char* kErrorNames[] = {
    nullptr,
    "LOAD_ERROR",
    "INVALID_PARAMETER",
    "UNSUPPORTED",
    "BAD_BUFFER_SIZE",
    "BUFFER_TOO_SMALL",
    "NOT_READY",
    "DEVICE_ERROR",
    "WRITE_PROTECTED",
    "OUT_OF_RESOURCES",
    "VOLUME_CORRUPTED",
    "VOLUME_FULL",
    "NO_MEDIA",
    "MEDIA_CHANGED",
    "NOT_FOUND",
    "ACCESS_DENIED",
    "NO_RESPONSE",
    "NO_MAPPING",
    "TIMEOUT",
    "NOT_STARTED",
    "ALREADY_STARTED",
    "ABORTED",
    "ICMP_ERROR",
    "TFTP_ERROR",
    "PROTOCOL_ERROR",
    "INCOMPATIBLE_VERSION",
    "SECURITY_VIOLATION",
    "CRC_ERROR",
    "END_OF_MEDIA",
    nullptr,
    nullptr,
    "END_OF_FILE",
    "INVALID_LANGUAGE",
    "COMPROMISED_DATA",
};

constexpr const char* kSuccessNames[] = {"SUCCESS", "WARN_UNKNOWN_GLYPH", "WARN_DELETE_FAILURE", "WARN_WRITE_FAILURE",
                                         "WARN_BUFFER_TOO_SMALL"};

}  // namespace

std::u16string FormatList(std::u16string_view format, FormatArguments arguments) {
    return Formatter(format, arguments).Run();
}

std::string FormatList(std::string_view format, FormatArguments arguments) {
    return Narrow(FormatList(Widen(format), arguments));
}

std::string StatusName(Status status) {
    using Names = std::span<const char* const>;
    const Names names = Failed(status) ? Names(kErrorNames) : Names(kSuccessNames);
    const uint64_t code = static_cast<uint64_t>(status) & ~efi::kErrorBit;
    if (code < names.size() && names[code]) return std::string("EFI_") + names[code];
    return Format("0x%X", status);
}

}  // namespace ovani
