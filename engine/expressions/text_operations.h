// What the string opcodes of an expression compute.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ovani {

inline constexpr uint64_t kExprNotFound = ~uint64_t{0};

/// The work that an evaluation may still do, counted in the characters that its operations read or compare. Once it
/// runs out it stays out, and the operation that ran out gives up at once; its caller fails the evaluation.
class TextWork {
public:
    explicit TextWork(uint64_t budget) : left_(budget), budget_(budget) {}

    /// False when there is less than that left.
    [[nodiscard]] bool Take(uint64_t characters);
    /// Leaves none, for what must fail the evaluation as running out does.
    void End() {
        left_ = 0;
        ranOut_ = true;
    }
    bool RanOut() const { return ranOut_; }
    uint64_t Used() const { return budget_ - left_; }

private:
    uint64_t left_;
    uint64_t budget_;
    bool ranOut_ = false;
};

/// Formats 0 and 1 are decimal, 2 and 3 hexadecimal in lower and upper case.
std::optional<std::u16string> ExprToString(uint64_t number, uint8_t format);
/// The hexadecimal number behind the first "0x", else 0. Nothing when it has more than 16 digits.
std::optional<uint64_t> ExprToUint(std::u16string_view text);
/// Format 0 heeds case and 1 does not. Nothing for another format, or when the work runs out.
std::optional<uint64_t> ExprFind(std::u16string_view text, std::u16string_view wanted, uint64_t start, uint8_t format,
                                 TextWork& work);
std::u16string ExprMid(std::u16string_view text, uint64_t start, uint64_t length);
/// An empty text, too, when the work runs out.
std::u16string ExprToken(std::u16string_view text, std::u16string_view delimiter, uint64_t index, TextWork& work);
/// `ranges` holds pairs of a lowest and a highest character. Flags 0 stop inside a range, and 1 outside all of them.
std::optional<uint64_t> ExprSpan(std::u16string_view text, std::u16string_view ranges, uint64_t start, uint8_t flags,
                                 TextWork& work);
/// What a wildcard match of a text of that length against `pattern` may come to compare when each '*' tries every
/// place: the matching is done by another party, whose real cost cannot be counted as it goes.
uint64_t ExprMatchCost(size_t text, std::u16string_view pattern);

}  // namespace ovani
