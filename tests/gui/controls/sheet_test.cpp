// Every control in every look, compared with a stored picture.
#include "tests/gui/sheet.h"
#include "gui/controls/button.h"
#include "gui/controls/clock_widget.h"
#include "gui/controls/date_time_editor.h"
#include "gui/controls/drop_down.h"
#include "gui/controls/edit_box.h"
#include "gui/controls/option_list.h"
#include "gui/controls/option_row.h"
#include "gui/controls/progress_bar.h"
#include "gui/controls/shape_painter.h"
#include "gui/controls/state_image.h"
#include "gui/controls/toggle_switch.h"

namespace ovani::test {
namespace {

using enum Attribute;

constexpr int kMargin = 8;
constexpr int kCaptionWidth = 130;
constexpr int kColumnWidth = 176;
constexpr int kControlWidth = 164;
// AddRow adds the tallest control's height plus 2 to y, so a plain row of this height takes 34
// pixels; kLeastRowHeight is the floor for rows of lower controls.
constexpr int kRowHeight = 32;
constexpr int kLeastRowHeight = 26;

// The order here is the order of the columns, for the headings as well as for the controls of each
// row.
constexpr std::pair<Look, const char16_t*> kColumns[] = {
    {Look::Normal, u"Normal"},     {Look::Hover, u"Hover"},       {Look::Focused, u"Focused"},
    {Look::HoverFocused, u"Both"}, {Look::Disabled, u"Disabled"},
};

// Each look has colours of its own, so that a control that picks the wrong one shows.
constexpr AttributeNode kCommonStyle[] = {
    {Width, kControlWidth},
    {Height, kRowHeight},
    {FontSize, 14},
    {TextColor, kit2d::kWhite},
    {HoverTextColor, kSheetAmber},
    {FocusedTextColor, kSheetAccent},
    {HoverFocusedTextColor, 0xFF80FF80},
    {DisabledTextColor, kSheetGrey},
    {BorderColor, 0xFF93A4B5},
    {HoverBorderColor, kSheetAmber},
    {FocusedBorderColor, kSheetAccent},
    {HoverFocusedBorderColor, 0xFF80FF80},
    {DisabledBorderColor, 0xFF404040},
    {HoverFocusedFillColor, 0x4400FF00},
    {ListTextColor, kit2d::kWhite},
    {RowFocusedBackgroundColor, 0xFF0B6B7A},
};

// Builds the sheet from top to bottom. Each AddRow puts the same control once per look beside a
// caption and moves y below it, so the order of the calls decides where a row lies in the stored
// picture.
class ControlSheet : public SheetTest {
protected:
    // The defaults make an empty text without options, which is what the rows that pass {} get.
    struct Content {
        GuiValueType type = GuiValueType::Text;
        GuiValue value{};
        OptionSet options{};
    };

    // Places a caption at the current y and leaves y alone, so the caller has to move on to the
    // next row.
    void AddCaption(int x, std::u16string_view text) { Caption(x, y + 6, text, kCaptionWidth, 22); }

    // Creates one control for each look, from left to right at steps of kColumnWidth, and gives
    // them all the same content.
    template <typename Control>
    void AddRow(std::u16string_view caption, const Content& content, Attributes own = {}) {
        AddCaption(kMargin, caption);
        int x = kCaptionWidth;
        int height = kLeastRowHeight;
        for (const auto& [look, name] : kColumns) {
            AttributeList attributes(std::begin(kCommonStyle), std::end(kCommonStyle));
            // A row may repeat an attribute of the common style, as the switch does with Width, so
            // its own entries come after the shared ones; the position comes last.
            attributes.insert(attributes.end(), own.begin(), own.end());
            attributes.insert(attributes.end(), {{X, x}, {Y, y}});
            CControl* control = Add<Control>(Desktop(), attributes);
            control->SetOptions(content.options);
            control->SetValueType(content.type);
            // A bare number has a meaning only with its type: 1 is a switched-on Flag in one row
            // and a OneOf choice in another.
            control->SetValue(content.value);
            // The handlers are called directly instead of through the devices, so that several
            // controls can look focused or hovered in the same picture. HoverFocused takes both
            // this branch and the next.
            if (look == Look::Focused || look == Look::HoverFocused) control->OnFocusGained();
            if (look == Look::Hover || look == Look::HoverFocused) control->OnPointerMove({});
            if (look == Look::Disabled) control->SetState(ControlState::Disabled);
            // Read after the content and the state are set, since the control's view may end up
            // with another height than the one asked for. The tallest control decides where the
            // next row starts.
            height = std::max(height, control->GetView()->GetHeight());
            x += kColumnWidth;
        }
        y += height + 2;
    }

    // Draws the five shapes, one to a column, in place of the five looks. It does not move y, so
    // another row after it would be drawn over the shapes.
    void AddShapes() {
        using Shape = CShapePainter::Shape;
        AddCaption(kMargin, u"Shapes");
        int x = kCaptionWidth;
        for (const Shape shape :
             {Shape::EdgeLine, Shape::Band, Shape::GlowFromRight, Shape::GlowFromLeft, Shape::GlowFromCenter}) {
            CView* view = CreateWidget<CShapePainter>(Desktop(), shape)->GetView();
            // exchange hands out the old x and stores the next one, which gives 130, 306, 482 and
            // so on.
            view->SetPosition(std::exchange(x, x + kColumnWidth), y + 6);
            view->SetSize(kControlWidth, 16);
            view->SetForegroundColor(kSheetAccent);
        }
    }

    // The top of the next row, moved by AddRow and once by hand after the headings.
    int y = 0;
};

TEST_F(ControlSheet, LooksAsStored) {
    int x = kCaptionWidth;
    // The headings start at the same x as the controls and take the same steps, so each stands
    // above its column.
    for (const auto& [look, name] : kColumns) AddCaption(std::exchange(x, x + kColumnWidth), name);
    y += kRowHeight;

    const Content text{.value = u"Save & Exit"};
    const AttributeNode centred{TextAlign, Alignment::Center};
    const AttributeNode middle{TextAlignY, Alignment::Center};
    // Only this row sets a focused background, so the focused label differs from the plain one in
    // more than its text colour.
    AddRow<CLabel>(u"Label", text, {middle, {FocusedBackgroundColor, 0xFF0D4653}});
    AddRow<CButton>(u"Button", text, {centred, middle, {Border, true}, {Fill, true}});
    AddRow<CButton>(u"Picture button", text,
                    {centred, middle, {Image, kSheetPlate}, {FocusedImage, kSheetActivePlate}});
    // Shared by the three icon rows; each of them works on a copy, so nothing added for one
    // placement reaches the next.
    const AttributeList icon{{IconSize, 20}, {Icon, kSheetArrow}, {HoverIcon, kSheetActiveArrow}, {Border, true}};
    for (const auto& [placement, caption] : {std::pair(IconPlacement::Left, u"Icon left"),
                                             {IconPlacement::Right, u"Icon right"},
                                             {IconPlacement::Above, u"Icon above"}}) {
        AttributeList attributes = icon;
        attributes.insert(attributes.end(), {{Attribute::IconPlacement, placement},
                                             {ButtonWidth, kControlWidth},
                                             {FaceAutoSize, placement != IconPlacement::Above},
                                             {MarginX, placement != IconPlacement::Above ? 6 : 0}});
        AddRow<CButton>(caption, text, attributes);
    }

    // The bounds are the bit patterns of a signed 16-bit number: 0x8000 stands for -32768 and
    // 0x7FFF for 32767, so -125 lies inside.
    AddRow<CEditBox>(u"Number", {GuiValueType::Signed16, -125, NumberBounds{0x8000, 0x7FFF}}, {centred, {TextX, 10}});
    AddRow<CEditBox>(u"Password", {GuiValueType::Password, u"secret", TextLengths{0, 20}},
                     {{MarginX, 10}, {MarginY, 6}});

    const AttributeList dropDown{{TextX, 10}, {DropButtonWidth, 20}, {DropButtonHeight, 20}, {Image, kSheetArrow}};
    // The third option carries colour markup: 06 is the length of "Manual", followed by the text
    // colour and the background colour.
    const OneOfOptions options{{u"Auto", u"Enabled", u"[:C 06 FF000000 FFFFC24B Manual"}};
    AddRow<CDropDown>(u"Drop-down", {GuiValueType::OneOf, 1, options}, dropDown);
    // The marker is in the third option while the value is 0, so the status comes from an option
    // that is not the chosen one. 05 is the length of "Error".
    AddRow<CDropDown>(u"Status", {GuiValueType::OneOf, 0, OneOfOptions{{u"A", u"B", u"[:S 05 R    ]Error"}}}, dropDown);
    AddRow<COptionList>(u"Option list", {GuiValueType::OneOf, 1, options});
    AddRow<COptionRow>(u"Option row", text);

    const auto image = [](Attribute code, uint16_t id) { return AttributeNode(code, ImageSource::FromPackage(id)); };
    AttributeList toggle{{Width, 120},
                         {Height, 26},
                         image(OnImage, 4112),
                         image(OffImage, 4113),
                         image(FocusedOnImage, 4114),
                         image(FocusedOffImage, 4115),
                         image(DisabledOnImage, 4116),
                         image(DisabledOffImage, 4117)};
    AddRow<CToggleSwitch>(u"Switch, on", {GuiValueType::Flag, 1}, toggle);
    // Added after the first switch row is built, so only the second one has these labels. The two
    // rows therefore differ in their labels as well as in their value.
    toggle.emplace_back(Attribute::SwitchLabels, SwitchLabels::PwmDc);
    AddRow<CToggleSwitch>(u"Switch, off", {GuiValueType::Flag, 0}, toggle);

    AddRow<CStateImage>(u"State image", {},
                        {{Width, 30},
                         {Height, 30},
                         {Image, kSheetArrow},
                         {HoverImage, kSheetActiveArrow},
                         {DisabledImage, kSheetPlate}});
    AddRow<CCenteredText>(u"Centred text", {GuiValueType::Readout, u"CHA 16"}, {{Image, kSheetPlate}});
    // Month, day, hour, minute and second have one digit each, so the picture shows how the
    // editors pad them.
    const efi::Time time{.year = 2024, .month = 3, .day = 5, .hour = 7, .minute = 8, .second = 9};
    AddRow<CDateEditor>(u"Date", {GuiValueType::Date, time}, {{Height, 22}});
    AddRow<CTimeEditor>(u"Time", {GuiValueType::Time, time}, {{Height, 22}});
    // Wider than the other controls, but 174 still fits into a column of 176.
    AddRow<CClockWidget>(u"Clock", {}, {{Width, 174}, {Height, 36}, {Icon, kSheetArrow}});
    AddRow<CProgressBar>(u"Progress", {GuiValueType::Signed64, 40},
                         {{Height, 20}, {DisabledBackgroundColor, kSheetGrey}});
    AddShapes();

    // The whole sheet is compared at once, so a change in the height of one row also moves
    // everything below it.
    EXPECT_TRUE(MatchesPicture(Picture(), "tests/gui/pictures/controls.png"));
}

}  // namespace
}  // namespace ovani::test
