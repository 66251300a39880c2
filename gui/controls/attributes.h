// Attributes: the settings that a style gives a control. A style is a constant list such as
//
//     constexpr AttributeNode kOkButton[] = {{Attribute::Width, 130}, {Attribute::Border, true},
//                                            {Attribute::Image, ImageSource::FromPackage(kButtonFace)}};
//
// in which a value of the wrong type does not compile. A control reads the attributes it knows and skips the rest.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "gui/image/image_source.h"

namespace ovani {

struct FanCurveRecord;
struct GraphSettings;

// Values are numbers (pixels, ARGB colours, flags, enumerators) unless the name or the comment says otherwise. Every
// "...Image" and "...Icon" takes an ImageSource. A colour of 0 keeps the colour that is showing.
enum class Attribute : uint16_t {
    // Geometry and behaviour of every control.
    X = 301,
    Y = 302,
    Width = 303,  // also a line graph's sample count
    Height = 304,
    MarginX = 322,
    MarginY = 323,
    Alpha = 329,
    AutoHeight = 330,
    AutoWidth = 331,
    AutoSize = 332,
    Focusable = 335,
    TrackSelection = 366,
    ForwardKeys = 409,

    // Text.
    LabelText = 308,  // a string literal
    Font = 309,       // the Guid of a font file
    FontSize = 310,
    TextAlign = 312,  // horizontal, but vertical in edit boxes and drop-downs
    TextAlignY = 328,
    TextX = 333,
    TextRightInset = 334,

    // Colours by state.
    TextColor = 305,
    FocusedTextColor = 314,
    DisabledTextColor = 315,
    HoverTextColor = 316,
    HoverFocusedTextColor = 317,
    SelectedTextColor = 1024,
    BackgroundColor = 306,
    FocusedBackgroundColor = 336,
    HoverBackgroundColor = 337,
    HoverFocusedBackgroundColor = 338,
    DisabledBackgroundColor = 339,

    // The frame: three switches, and colours by state.
    Fill = 393,
    Border = 394,
    Glow = 395,
    BorderColor = 1000,
    FocusedBorderColor = 1001,
    DisabledBorderColor = 1002,
    HoverBorderColor = 1003,
    HoverFocusedBorderColor = 1004,
    FillColor = 1005,
    FocusedFillColor = 1006,
    DisabledFillColor = 1007,
    HoverFillColor = 1008,
    HoverFocusedFillColor = 1009,

    // Pictures by state.
    Image = 372,
    FocusedImage = 373,
    DisabledImage = 374,
    HoverImage = 375,
    HoverFocusedImage = 376,
    Icon = 382,
    FocusedIcon = 383,
    HoverIcon = 384,
    HoverFocusedIcon = 385,
    DisabledIcon = 386,

    // Layout of a container's children. These are design pixels, which the container scales itself.
    LayoutHorizontal = 340,
    LayoutCrossSize = 341,
    LayoutLeftMargin = 342,
    LayoutTopMargin = 343,
    LayoutGapX = 344,  // a tree node's right margin
    LayoutGapY = 345,
    ListStart = 346,
    ListGap = 347,
    FlowMode = 407,

    // Page and list containers.
    NavigationMode = 353,
    RefreshTicks = 354,
    ClipChildren = 405,
    ActivateFocusedChild = 388,
    StopAtEnds = 400,

    // Tree nodes.
    Collapsible = 348,
    ExpandedIcon = 599,
    CollapsedIcon = 600,
    HeaderHoverIcon = 602,
    HeaderHotIcon = 603,

    // Buttons and shortcut items.
    FaceAutoSize = 349,
    IconSize = 350,
    ButtonWidth = 351,
    IconPlacement = 352,
    ActivateOnFocus = 392,
    TextBackgroundColor = 396,
    FocusedTextBackgroundColor = 397,
    NotifyWhenNotFocusable = 399,
    ReportHover = 401,
    WrapText = 406,
    MarkerIcon = 604,
    MarkerHotIcon = 605,

    // Labels and centred texts.
    FixedHeight = 402,
    CenteredTextX = 403,
    CenteredTextY = 404,

    // Edit boxes.
    CommitOnChange = 355,
    CommitPassword = 410,  // Enter hands over a password's text too, not just its keystrokes

    // Option lists and drop-downs.
    ListAutoHeight = 390,
    OpenUpward = 391,
    CloseOnOutsideClick = 408,
    DropButtonHeight = 512,
    DropButtonWidth = 513,
    ListTextColor = 1010,
    ListBackgroundColor = 1011,
    ListFocusedTextColor = 1012,
    ListFocusedBackgroundColor = 1013,
    ListHoverTextColor = 1014,
    ListHoverBackgroundColor = 1015,
    RowTextColor = 1016,
    RowBackgroundColor = 1017,
    RowFocusedTextColor = 1018,
    RowFocusedBackgroundColor = 1019,
    RowHoverTextColor = 1020,
    RowHoverBackgroundColor = 1021,
    RowHoverFocusedTextColor = 1022,
    RowHoverFocusedBackgroundColor = 1023,

    // Toggle switches.
    SwitchLabels = 398,
    OnImage = 549,
    OffImage = 550,
    DisabledOnImage = 551,
    DisabledOffImage = 552,
    HoverFocusedOnImage = 553,
    HoverFocusedOffImage = 554,
    HoverOnImage = 555,
    HoverOffImage = 556,
    FocusedOnImage = 557,
    FocusedOffImage = 558,

    // Line graphs and fan-curve editors.
    FanCurve = 361,  // a pointer to a FanCurveRecord
    ChartWidth = 362,
    ChartHeight = 363,
    ChartOriginX = 364,
    ChartOriginY = 365,
    GraphSettings = 387,  // a pointer to GraphSettings
    LineColor = 389,

    // Dial gauges.
    DialStartAngle = 517,
    DialEndAngle = 518,
    DialFaceImage = 562,
    DialNeedleImage = 563,
    DialSecondNeedleImage = 564,

    // Date and time editors.
    FieldWidth = 527,
    FieldHeight = 528,
    PlusImage = 582,
    PlusHoverImage = 584,
    PlusFocusedImage = 585,
    MinusImage = 586,
    MinusHoverImage = 588,
    MinusFocusedImage = 589,
    SetImage = 590,
    SetHoverImage = 592,
    SetFocusedImage = 593,
    CancelImage = 594,
    CancelHoverImage = 596,
    CancelFocusedImage = 597,
};

class AttributeNode {
public:
    template <typename T>
    requires std::integral<T> || std::is_enum_v<T>
    constexpr AttributeNode(Attribute code, T number) : AttributeNode(code, Value(static_cast<uint32_t>(number)), {}) {}
    constexpr AttributeNode(Attribute code, const ImageSource& image) : AttributeNode(code, Value(image), {}) {}
    constexpr AttributeNode(Attribute code, const Guid& guid) : AttributeNode(code, Value(guid), {}) {}
    constexpr AttributeNode(Attribute code, std::u16string_view text) : AttributeNode(code, Value(text), {}) {}
    constexpr AttributeNode(Attribute code, const FanCurveRecord* curve) : AttributeNode(code, Value(curve), {}) {}
    constexpr AttributeNode(Attribute code, const GraphSettings* graph) : AttributeNode(code, Value(graph), {}) {}

    constexpr Attribute Code() const { return code_; }

    // The value as a number, flag, colour, enumerator or one of the other types; empty when it is of another type.
    template <typename T>
    constexpr T As() const {
        using Stored = std::conditional_t<std::integral<T> || std::is_enum_v<T>, uint32_t, T>;
        const Stored* stored = std::get_if<Stored>(&value_);
        return stored ? static_cast<T>(*stored) : T{};
    }
    constexpr int Number() const { return As<int>(); }
    constexpr bool Flag() const { return As<bool>(); }
    constexpr uint32_t Color() const { return As<uint32_t>(); }
    constexpr ImageSource Image() const { return As<ImageSource>(); }

    // This attribute with a distance or font size converted from design pixels to screen pixels.
    AttributeNode Scaled(float horizontal, float vertical) const;

private:
    using Value =
        std::variant<uint32_t, ImageSource, Guid, std::u16string_view, const FanCurveRecord*, const GraphSettings*>;

    constexpr AttributeNode(Attribute code, const Value& value, std::monostate) : code_(code), value_(value) {
        if (!Fits(code, value)) ValueHasTheWrongTypeForThisAttribute(code);
    }

    static constexpr bool Fits(Attribute code, const Value& value) {
        const auto within = [code](Attribute first, Attribute last) { return first <= code && code <= last; };
        if (within(Attribute::Image, Attribute::DisabledIcon) || within(Attribute::OnImage, Attribute::MarkerHotIcon)) {
            return std::holds_alternative<ImageSource>(value);
        }
        if (code == Attribute::Font) return std::holds_alternative<Guid>(value);
        if (code == Attribute::LabelText) return std::holds_alternative<std::u16string_view>(value);
        if (code == Attribute::FanCurve) return std::holds_alternative<const FanCurveRecord*>(value);
        if (code == Attribute::GraphSettings) return std::holds_alternative<const GraphSettings*>(value);
        return std::holds_alternative<uint32_t>(value);
    }

    // Not constexpr, so reaching it in a constant table is a compile error. At run time it logs the mistake.
    static void ValueHasTheWrongTypeForThisAttribute(Attribute code);

    Attribute code_;
    Value value_;
};

using AttributeList = std::vector<AttributeNode>;

// An attribute list as a control reads it. It does not own the nodes, and controls keep no reference to them.
class Attributes : public std::span<const AttributeNode> {
public:
    using span::span;
    constexpr Attributes(std::initializer_list<AttributeNode> nodes) : span(nodes.begin(), nodes.size()) {}

    // The value that the list gives `code` last.
    template <typename T = int>
    constexpr std::optional<T> Find(Attribute code) const {
        for (auto node = rbegin(); node != rend(); ++node) {
            if (node->Code() == code) return node->As<T>();
        }
        return std::nullopt;
    }

    // Stores the value of `code` in `field`, which keeps its value when the list has none.
    template <typename T>
    constexpr void Read(Attribute code, T& field) const {
        if (const auto value = Find<T>(code)) field = *value;
    }
};

// The values of Attribute::IconPlacement and Attribute::SwitchLabels.
enum class IconPlacement { None, Left, Right, Above };
enum class SwitchLabels { None, OnOff, PwmDc };

}  // namespace ovani
