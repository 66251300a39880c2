// A variable of a form set, as the board needs to know it at run time.
#pragma once

#include <string>

#include "platform/base/bytes.h"
#include "platform/uefi/types.h"

namespace ovani::board {

enum class Keeper : uint8_t {
    /// Settings: the board creates them with their defaults and setup saves them.
    Board,
    /// The driver or the platform creates it, and setup saves it.
    Others,
    /// Setup only shows it.
    ReadOnly,
};

struct FormVariable {
    std::u16string name;
    Guid guid{};
    uint32_t attributes = 0;
    Keeper keeper = Keeper::Board;
    Bytes defaults;
};

/// The form in which the ROM holds them.
Bytes WriteFormVariables(std::span<const FormVariable> variables);
std::optional<std::vector<FormVariable>> ReadFormVariables(ByteSpan stored);

/// Gives each of the board's variables its defaults, unless it is there with the right size. One that only has other
/// attributes keeps its value. Goes on after a failure and returns the first.
Status CreateVariables(std::span<const FormVariable> variables);

}  // namespace ovani::board
