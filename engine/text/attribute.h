// Colours of the text console: the foreground in the low nibble of an attribute, the background in the high one.
#pragma once

#include <cstdint>

namespace ovani {

using TextAttribute = uint8_t;

namespace ink {
inline constexpr TextAttribute kBlue = 0x01;
inline constexpr TextAttribute kCyan = 0x03;
inline constexpr TextAttribute kLightGray = 0x07;
inline constexpr TextAttribute kDarkGray = 0x08;
inline constexpr TextAttribute kWhite = 0x0F;
inline constexpr TextAttribute kBright = 0x08;
inline constexpr TextAttribute kMask = 0x0F;
}  // namespace ink

namespace paper {
inline constexpr TextAttribute kBlack = 0x00;
inline constexpr TextAttribute kBlue = 0x10;
inline constexpr TextAttribute kGreen = 0x20;
inline constexpr TextAttribute kRed = 0x40;
inline constexpr TextAttribute kLightGray = 0x70;
inline constexpr TextAttribute kMask = 0xF0;
}  // namespace paper

/// Text written with this leaves its cells the colours they have.
inline constexpr TextAttribute kKeepAttribute = 0;
inline constexpr TextAttribute kPlainAttribute = ink::kLightGray | paper::kBlack;
inline constexpr TextAttribute kHighlightAttribute = ink::kWhite | paper::kBlack;

}  // namespace ovani
