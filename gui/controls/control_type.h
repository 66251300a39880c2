// The numbers by which page tables ask the widget factory for a class.
#pragma once

#include <cstdint>

namespace ovani {

// The values are written out because page tables hold them as numbers: adding or removing a class
// must not shift the others, and a number must keep its class. They need not be contiguous; 1014,
// for one, names nothing here.
enum class GuiControlType : uint16_t {
    None = 0,

    Label = 1001,
    Button = 1002,
    ToggleSwitch = 1003,
    OptionList = 1004,
    StateImage = 1005,
    EditBox = 1006,
    PlainView = 1007,
    DropDown = 1008,
    DialGauge = 1009,
    DateEditor = 1010,
    TimeEditor = 1011,
    ProgressBar = 1012,
    OptionRow = 1013,
    Clock = 1015,
    LineGraph = 1016,
    CenteredText = 1017,
    Shape = 1018,
    BusySpinner = 1019,
    Picture = 1020,
    ImageButton = 1021,
    ShortcutItem = 1022,

    Page = 2001,
    VerticalList = 2002,
    HorizontalList = 2003,
    Flow = 2004,
    SlidePanel = 2005,
    Columns = 2006,
    Grid = 2007,
    TreeNode = 2008,
    FanCurveEditor = 2009,
    AnimatedPage = 2010,
    SetupPage = 2011,
};

}  // namespace ovani
