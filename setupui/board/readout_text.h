// How the board's read-outs are written: volts from millivolts, and the colour sequences of the toolkit's text.
#pragma once

#include <string>

#include "platform/base/format.h"

namespace ovani::readout {

inline constexpr char16_t kGrey[] = u"\x1B[;37;m";
inline constexpr char16_t kWhite[] = u"\x1B[;45;m";
inline constexpr char16_t kRed[] = u"\x1B[;42;m";

/// "1.356 V".
inline std::u16string Volts(int64_t millivolts) { return Format(u"%d.%03d V", millivolts / 1000, millivolts % 1000); }

/// A value outside its safe range is red; one inside keeps the colour of its label.
inline std::u16string Warn(bool outside, std::u16string text) { return outside ? std::u16string(kRed) + text : text; }

}  // namespace ovani::readout
