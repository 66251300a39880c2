#include "gui/charts/dial_gauge.h"

#include "gui/text/text_box.h"
#include "kit2d/canvas.h"

namespace ovani {
namespace {

constexpr int kScaleMaximum = 900;
constexpr int kQuarterTurn = 90;
constexpr int kFullTurn = 360;
constexpr int kNeedlePivot = 100;
constexpr double kValueTextPlace = 0.57;  // of the width and of the height
constexpr Color kInk = 0xFF404040;

struct Tick {
    int step;  // degrees
    float width;
    float length;
    Color color;
};
constexpr Tick kMajorTick{.step = 30, .width = 3, .length = 8, .color = 0xFFD06515};
constexpr Tick kMinorTick{.step = 6, .width = 2, .length = 5, .color = kInk};
constexpr float kTickRing = 0.8f;  // its diameter, as a share of the height
constexpr int kLabelSize = 10;
constexpr float kLabelDrop = 20;  // from the end of a major tick to its label's baseline

}  // namespace

CDialGauge::CDialGauge(CView* parent)
    : CControl(parent),
      needle_(CView::Create(GetContentView())),
      secondNeedle_(CView::Create(GetContentView())),
      valueText_(CreateWidget<CTextBox>(GetContentView(), TextStyle{.horizontalAlignment = Alignment::Center})) {
    GetView()->SetDrawsContent(true);
    for (CView* needle : {needle_, secondNeedle_}) {
        needle->SetPivotX(kNeedlePivot);
        needle->SetPivotY(kNeedlePivot);
    }
    valueText_->GetView()->SetAutoSize(true);
    valueText_->GetView()->SetForegroundColor(kInk);
    valueText_->SetText(u"0");
}

void CDialGauge::ApplyAttributes(Attributes attributes) {
    CControl::ApplyAttributes(attributes);
    const auto show = [attributes](CView* view, Attribute code) {
        ShowImage(view, attributes.Find<ImageSource>(code).value_or(ImageSource{}));
    };
    show(GetView(), Attribute::DialFaceImage);
    show(needle_, Attribute::DialNeedleImage);
    show(secondNeedle_, Attribute::DialSecondNeedleImage);
    attributes.Read(Attribute::DialStartAngle, startAngle_);
    attributes.Read(Attribute::DialEndAngle, endAngle_);
    GetView()->MarkDirty();
}

void CDialGauge::SetValue(GuiValue value) {
    CControl::SetValue(std::move(value));
    const GuiValueType type = GetValueType();
    const bool oneByte = type == GuiValueType::Unsigned8 || type == GuiValueType::Signed8;
    const auto reading = static_cast<uint16_t>(GetValue().Number() & (oneByte ? UINT8_MAX : UINT16_MAX));

    const double along = static_cast<double>(endAngle_ - startAngle_) * reading / kScaleMaximum;
    for (CView* needle : {needle_, secondNeedle_}) {
        needle->SetRotation(static_cast<int>(along + startAngle_ + kQuarterTurn));
    }
    const auto text = SetupValueToText(reading, type, base_);
    if (!text) return;
    // A box that sizes itself wraps at the width that it has.
    valueText_->GetView()->SetWidth(GetContentView()->GetWidth());
    valueText_->SetText(*text);
}

void CDialGauge::SetOptions(OptionSet options) {
    CControl::SetOptions(std::move(options));
    const auto* bounds = std::get_if<NumberBounds>(&GetOptions());
    if (bounds && IsSignedType(GetValueType())) base_ = bounds->base;
}

void CDialGauge::PaintContent(kit2d::Canvas& canvas) {
    const int width = GetView()->GetWidth();
    const int height = GetView()->GetHeight();
    const kit2d::Point center{static_cast<float>(width / 2), static_cast<float>(height / 2)};
    const float top = static_cast<float>(height) * (1 - kTickRing) / 2;
    const int arc = endAngle_ - startAngle_;

    // Each tick is drawn at twelve o'clock of a canvas that is turned to its place.
    for (int angle = 0; angle <= arc; angle += kMinorTick.step) {
        const kit2d::SavedCanvas saved(canvas);
        canvas.Rotate(static_cast<float>(kQuarterTurn + startAngle_ + angle), center);
        const bool major = angle % kMajorTick.step == 0;
        const Tick& tick = major ? kMajorTick : kMinorTick;
        canvas.DrawLine({center.x, top}, {center.x, top + tick.length},
                        {.color = tick.color, .strokeWidth = tick.width, .antiAlias = true});

        const bool coversFirstLabel = angle == arc && arc == kFullTurn;
        if (!major || coversFirstLabel) continue;
        const std::u16string label = FormatDecimal(angle == 0 ? 0 : kScaleMaximum * angle / arc);
        const int x = (width - kLabelSize * static_cast<int>(label.size()) / 2) / 2;
        canvas.DrawText(label, {static_cast<float>(x), top + tick.length + kLabelDrop},
                        {.color = kInk, .font = GetFontTable().GetFont({}, kLabelSize)});
    }
}

void CDialGauge::OnWidthChanged() {
    CControl::OnWidthChanged();
    const int width = GetContentView()->GetWidth();
    for (CView* needle : {needle_, secondNeedle_}) needle->SetWidth(width);
    valueText_->GetView()->SetX(static_cast<int>(width * kValueTextPlace));
}

void CDialGauge::OnHeightChanged() {
    CControl::OnHeightChanged();
    const int height = GetContentView()->GetHeight();
    for (CView* needle : {needle_, secondNeedle_}) needle->SetHeight(height);
    valueText_->GetView()->SetY(static_cast<int>(height * kValueTextPlace));
}

}  // namespace ovani
