// What the string opcodes of an expression compute.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ovani {

inline constexpr uint64_t kExprNotFound = ~uint64_t{0};

/// Formats 0 and 1 are decimal, 2 and 3 hexadecimal in lower and upper case.
std::optional<std::u16string> ExprToString(uint64_t number, uint8_t format);
/// The hexadecimal number behind the first "0x", else 0. Nothing when it has more than 16 digits.
std::optional<uint64_t> ExprToUint(std::u16string_view text);
/// Format 0 heeds case and 1 does not.
std::optional<uint64_t> ExprFind(std::u16string_view text, std::u16string_view wanted, uint64_t start, uint8_t format);
std::u16string ExprMid(std::u16string_view text, uint64_t start, uint64_t length);
std::u16string ExprToken(std::u16string_view text, std::u16string_view delimiter, uint64_t index);
/// `ranges` holds pairs of a lowest and a highest character. Flags 0 stop inside a range, and 1 outside all of them.
std::optional<uint64_t> ExprSpan(std::u16string_view text, std::u16string_view ranges, uint64_t start, uint8_t flags);

}  // namespace ovani
