// The arithmetic of a number's bounds and step, for either sign and without overflow. Numbers are 64 bits wide, as
// ReadNumberValue and SetupTextToValue give them.
#pragma once

#include "gui/controls/value.h"

namespace ovani {

class NumberRange {
public:
    NumberRange(const NumberBounds& bounds, GuiValueType type)
        : signBit_(IsSignedType(type) ? uint64_t{1} << 63 : 0),
          lowest_(Rank(ReadNumberValue(bounds.minimum, type))),
          highest_(Rank(ReadNumberValue(bounds.maximum, type))),
          step_(bounds.step) {}

    bool Contains(uint64_t number) const { return lowest_ <= Rank(number) && Rank(number) <= highest_; }
    bool HasNegatives() const { return lowest_ < Rank(0); }

    // Down to a whole number of steps above the minimum. The number is within the range.
    uint64_t Snap(uint64_t number) const { return step_ == 0 ? number : number - (Rank(number) - lowest_) % step_; }

    // A step that would pass the bound is not taken.
    uint64_t StepUp(uint64_t number) const { return StepFits(Rank(number), highest_) ? number + step_ : number; }
    uint64_t StepDown(uint64_t number) const { return StepFits(lowest_, Rank(number)) ? number - step_ : number; }

private:
    // Unsigned numbers in the same order, and at the same distances, as the numbers they stand for.
    uint64_t Rank(uint64_t number) const { return number ^ signBit_; }
    bool StepFits(uint64_t low, uint64_t high) const { return low <= high && high - low >= step_; }

    uint64_t signBit_;
    uint64_t lowest_;
    uint64_t highest_;
    uint64_t step_;
};

}  // namespace ovani
