/*
 * Defines the shared styles as constant tables, each a pointer to a base style, or null, and a
 * list of attribute values. The bases in the unnamed namespace carry what several controls have in
 * common, such as text colours by state, and the public styles add to them or give an attribute a
 * new value. A change to a base therefore reaches the styles built on it. The `extern`
 * declarations in the header are what give the public constants external linkage, since a
 * `constexpr` object is otherwise private to its source file.
 */
#include "setupui/theme/theme.h"

#include "include/font_files.h"

namespace ovani::theme {
namespace {

using enum Attribute;

// The disabled colour is kept apart from the normal one, so a style built on this, such as
// `kTitle`, can change `TextColor` and still go grey when disabled.
constexpr Style kLabel{nullptr, {{AutoHeight, true}, {TextColor, kText}, {DisabledTextColor, kDisabledText}}};

// Names a colour for each state, hover with focus included. A style that changes only one of them,
// as `kFlatButton` does for hover, keeps the others from here.
constexpr Style kTextByState{nullptr,
                             {{TextColor, kText},
                              {FocusedTextColor, kBrightText},
                              {HoverTextColor, kBrightText},
                              {HoverFocusedTextColor, kBrightText},
                              {SelectedTextColor, kText},
                              {DisabledTextColor, kDisabledText}}};

// The border alone tells the states apart here; the fill is switched on, but its colours are left
// to the styles built on this. With both pointer and focus the accent border wins, so hovering
// never hides where the focus is.
constexpr Style kFramed{&kTextByState,
                        {{Fill, true},
                         {Border, true},
                         {Glow, false},
                         {BorderColor, kOutline},
                         {FocusedBorderColor, kAccent},
                         {HoverBorderColor, kText},
                         {HoverFocusedBorderColor, kAccent},
                         {DisabledBorderColor, kButtonFace}}};

// The fill is the same in the four enabled states, so a field shows focus and hover by its border
// and text. Only a disabled field changes its fill, to the panel colour.
constexpr Style kField{&kFramed,
                       {{FontSize, kRowSize},
                        {TextAlign, kAlignCentre},
                        {FillColor, kBackground},
                        {FocusedFillColor, kBackground},
                        {HoverFillColor, kBackground},
                        {HoverFocusedFillColor, kBackground},
                        {DisabledFillColor, kPanel}}};

}  // namespace

// `kBackground` has the alpha byte 0xFF, which makes the page opaque. A colour with less alpha
// would not cover the pages behind it.
constexpr Style kOpaquePage{nullptr, {{BackgroundColor, kBackground}}};

constexpr Style kPanelArea{nullptr, {{BackgroundColor, kPanel}}};
constexpr Style kRaisedArea{nullptr, {{BackgroundColor, kRaisedPanel}}};
constexpr Style kRuleLine{nullptr, {{BackgroundColor, kRule}}};
constexpr Style kAccentLine{nullptr, {{BackgroundColor, kAccent}}};
// The top byte of `kShade`, 0xB0, is its alpha: 176 of 255, or about 69 percent black, so the page
// behind the dialog stays faintly visible.
constexpr Style kShadeArea{nullptr, {{BackgroundColor, kShade}}};

// The sizes in the picture styles repeat those noted in artwork.h. A picture of another size needs
// its style changed as well.
constexpr Style kBackdrop{nullptr, {{Width, kDesignWidth}, {Height, kDesignHeight}, {Image, art::kBackdrop}}};
// Fixes its position too, so a page need not place it: with 89x35 pixels it covers x 22 to 110 and
// y 7 to 41.
constexpr Style kMakerLogo{nullptr, {{X, 22}, {Y, 7}, {Width, 89}, {Height, 35}, {Image, art::kMakerLogo}}};
constexpr Style kDivider{nullptr, {{Width, 3}, {Height, 24}, {Image, art::kDivider}}};

constexpr Style kTitle{&kLabel, {{Font, kBoldFontFile}, {FontSize, kTitleSize}, {TextColor, kBrightText}}};
constexpr Style kHeading{&kLabel, {{Font, kBoldFontFile}, {FontSize, kHeadingSize}, {TextColor, kAccent}}};
constexpr Style kBodyText{&kLabel, {{FontSize, kBodySize}}};
constexpr Style kNote{&kLabel, {{FontSize, kSmallSize}, {TextColor, kMutedText}}};

// Focus changes the fill, while the pointer alone changes only border and text. The entry for both
// states repeats the focus fill, so a focused button looks the same under the pointer.
constexpr Style kButton{&kFramed,
                        {{FontSize, kBodySize},
                         {TextAlign, kAlignCentre},
                         {TextAlignY, kAlignCentre},
                         {FillColor, kButtonFace},
                         {FocusedFillColor, kAccentFill},
                         {HoverFillColor, kButtonFace},
                         {HoverFocusedFillColor, kAccentFill},
                         {DisabledFillColor, kPanel}}};

// Built on `kTextByState` rather than `kFramed`, so it has no border or fill and shows focus by
// its background. `kClear` is used instead of 0 because only `kClear` replaces the colour of
// another state; with 0 the focus colour could remain after the focus has gone. Under pointer and
// focus together the text stays the bright one of the base, which reads well on `kAccentFill`.
constexpr Style kFlatButton{&kTextByState,
                            {{FontSize, kBodySize},
                             {TextAlign, kAlignCentre},
                             {TextAlignY, kAlignCentre},
                             {ReportHover, true},
                             {HoverTextColor, kAccent},
                             {BackgroundColor, kClear},
                             {HoverBackgroundColor, kClear},
                             {FocusedBackgroundColor, kAccentFill},
                             {HoverFocusedBackgroundColor, kAccentFill}}};

// The height of 20 leaves one pixel above and below an 18x18 icon. `IconPlacement` names both an
// attribute and the type of its values, so the attribute is written with its enum.
constexpr Style kHeaderButton{&kFlatButton,
                              {{FontSize, kCompactSize},
                               {Height, 20},
                               {TextAlign, kAlignStart},
                               {FaceAutoSize, true},
                               {IconSize, 18},
                               {Attribute::IconPlacement, IconPlacement::Left}}};

constexpr Style kClock{
    &kTextByState,
    {{Width, 170}, {Height, 36}, {Icon, art::kClockIcon}, {FocusedTextColor, kAccent}, {HoverTextColor, kAccent}}};

constexpr Style kEditBox{&kField, {{TextX, 10}, {CommitOnChange, false}}};

// The box keeps one fill in its enabled states and the rows show what is chosen: the accent fill
// for focus, with or without the pointer, and the fainter `kRule` for the pointer alone.
constexpr Style kOptionList{&kFramed,
                            {{FontSize, kBodySize},
                             {FillColor, kRaisedPanel},
                             {FocusedFillColor, kRaisedPanel},
                             {HoverFillColor, kRaisedPanel},
                             {HoverFocusedFillColor, kRaisedPanel},
                             {ListTextColor, kText},
                             {ListFocusedTextColor, kBrightText},
                             {ListHoverTextColor, kBrightText},
                             {RowTextColor, kText},
                             {RowFocusedTextColor, kBrightText},
                             {RowHoverTextColor, kBrightText},
                             {RowHoverFocusedTextColor, kBrightText},
                             {RowBackgroundColor, kClear},
                             {RowFocusedBackgroundColor, kAccentFill},
                             {RowHoverBackgroundColor, kRule},
                             {RowHoverFocusedBackgroundColor, kAccentFill}}};

// Takes the row colours of the opened list from `kOptionList`. A style has a single base, so the
// fills that make the closed box look like a `kField` are written out again here. The drop button
// has the 20x20 size of its arrow picture.
constexpr Style kDropDown{&kOptionList,
                          {{FontSize, kRowSize},
                           {TextAlign, kAlignCentre},
                           {MarginX, 2},
                           {TextX, 8},
                           {TextRightInset, 4},
                           {FillColor, kBackground},
                           {FocusedFillColor, kBackground},
                           {HoverFillColor, kBackground},
                           {HoverFocusedFillColor, kBackground},
                           {DisabledFillColor, kPanel},
                           {DropButtonWidth, 20},
                           {DropButtonHeight, 20},
                           {Image, art::kDropArrow},
                           {FocusedImage, art::kActiveDropArrow},
                           {HoverImage, art::kActiveDropArrow}}};

// The pictures already show on and off, so each state needs a pair. The active pair is entered
// three times, for focus, for hover and for both. Width and height are those of the 126x32
// pictures.
constexpr Style kSwitch{&kTextByState,
                        {{Width, 126},
                         {Height, 32},
                         {OnImage, art::kSwitchOn},
                         {OffImage, art::kSwitchOff},
                         {FocusedOnImage, art::kActiveSwitchOn},
                         {FocusedOffImage, art::kActiveSwitchOff},
                         {HoverOnImage, art::kActiveSwitchOn},
                         {HoverOffImage, art::kActiveSwitchOff},
                         {HoverFocusedOnImage, art::kActiveSwitchOn},
                         {HoverFocusedOffImage, art::kActiveSwitchOff},
                         {DisabledOnImage, art::kDisabledSwitchOn},
                         {DisabledOffImage, art::kDisabledSwitchOff}}};

// A field is 80 wide to line up with the 80x20 step pictures. Set and Cancel share the same button
// pictures, so only their text can tell them apart.
constexpr Style kDateTimeEditor{&kTextByState,
                                {{FontSize, kRowSize},
                                 {AutoHeight, true},
                                 {TextAlign, kAlignStart},
                                 {TextX, 10},
                                 {MarginY, 4},
                                 {FieldWidth, 80},
                                 {FieldHeight, 28},
                                 {LayoutGapX, 4},
                                 {LayoutGapY, 4},
                                 {PlusImage, art::kStepUp},
                                 {PlusHoverImage, art::kActiveStepUp},
                                 {PlusFocusedImage, art::kActiveStepUp},
                                 {MinusImage, art::kStepDown},
                                 {MinusHoverImage, art::kActiveStepDown},
                                 {MinusFocusedImage, art::kActiveStepDown},
                                 {SetImage, art::kSmallButton},
                                 {SetHoverImage, art::kActiveSmallButton},
                                 {SetFocusedImage, art::kActiveSmallButton},
                                 {CancelImage, art::kSmallButton},
                                 {CancelHoverImage, art::kActiveSmallButton},
                                 {CancelFocusedImage, art::kActiveSmallButton},
                                 {FocusedTextColor, kAccent}}};

// The colour is given as `TextColor`, not as `BackgroundColor` as in `kRuleLine`, because this
// style is for a shape control.
constexpr Style kSeparator{nullptr, {{Height, 10}, {TextColor, kRule}}};

}  // namespace ovani::theme
