// The kinds of message box that other drivers, the engine and the graphical setup can ask for.
#pragma once

#include <cstdint>

namespace ovani {

/// The low nibble chooses the buttons, the high one aligns the text: 0 centred, 1 left, 2 right.
enum class BoxType : uint8_t {
    TextOnly = 0,
    Ok = 1,
    OkCancel = 2,
    YesNo = 3,
    Custom = 4,
    Progress = 5,
    OkLeftAligned = 0x11,
};

/// The type without its alignment. A layout that has no name is one "Ok" button.
constexpr BoxType ButtonLayout(BoxType type) {
    const auto layout = static_cast<BoxType>(static_cast<uint8_t>(type) & 0x0F);
    return layout > BoxType::Progress ? BoxType::Ok : layout;
}

/// Any other value is white on blue.
enum class BoxColor : uint8_t {
    Default = 0,
    BlueOnGray = 1,
    Green = 3,
    Red = 4,
    CriticalRed = 5,
    Gray = 6,
    AlternateGray = 7,
};

/// "Ok" and "Yes" are the first button. Esc gives the second, also in a box that has none.
inline constexpr uint8_t kFirstButton = 0;
inline constexpr uint8_t kSecondButton = 1;

}  // namespace ovani
