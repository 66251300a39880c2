// What the sheets of controls share that are compared as pictures: the backdrop, the captions, colours that tell the
// looks apart, and a few of the board's pictures.
#pragma once

#include "gui/controls/label.h"
#include "tests/gui/gui_fixture.h"

namespace ovani::test {

inline constexpr Color kSheetBackdrop = 0xFF101923;
inline constexpr Color kSheetCaption = 0xFF93A4B5;
inline constexpr Color kSheetAccent = 0xFF1CECFE;
inline constexpr Color kSheetAmber = 0xFFFFC24B;
inline constexpr Color kSheetGrey = 0xFF727271;

inline constexpr auto kSheetArrow = ImageSource::FromPackage(4098);
inline constexpr auto kSheetActiveArrow = ImageSource::FromPackage(4099);
inline constexpr auto kSheetPlate = ImageSource::FromPackage(4124);
inline constexpr auto kSheetActivePlate = ImageSource::FromPackage(4125);

class SheetTest : public GuiTest {
protected:
    SheetTest() {
        HideCursor();
        AddBox(Desktop(), GetScreen().Bounds(), kSheetBackdrop);
    }

    void Caption(int x, int y, std::u16string_view text, int width = 480, int height = 18) {
        SetText(Add<CLabel>(Desktop(), {{Attribute::X, x},
                                        {Attribute::Y, y},
                                        {Attribute::Width, width},
                                        {Attribute::Height, height},
                                        {Attribute::FontSize, 13},
                                        {Attribute::TextColor, kSheetCaption}}),
                text);
    }
};

}  // namespace ovani::test
