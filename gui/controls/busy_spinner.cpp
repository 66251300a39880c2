#include "gui/controls/busy_spinner.h"

#include "gui/controls/package_image.h"
#include "gui/image/image_cache.h"
#include "kit2d/canvas.h"

namespace ovani {
namespace {

constexpr std::pair<SpinnerStyle, uint32_t> kPeriods[] = {
    {SpinnerStyle::Fast, 33},         {SpinnerStyle::Slow, 33},        {SpinnerStyle::Every33Ms, 33},
    {SpinnerStyle::Every33MsToo, 33}, {SpinnerStyle::Every500Ms, 500}, {SpinnerStyle::Every62Ms, 62},
};

}  // namespace

CBusySpinner::CBusySpinner(CView* parent) : CControl(parent) { GetView()->SetDrawsContent(true); }

void CBusySpinner::SetSpinnerStyle(SpinnerStyle style) {
    for (const auto& [known, period] : kPeriods) {
        if (known == style) animator_.Record().duration = period;
    }
    if (style == SpinnerStyle::Fast) sequence_ = kShortSequence;
    if (style == SpinnerStyle::Slow) sequence_ = kLongSequence;
    frame_ %= sequence_.length;
}

void CBusySpinner::RunSpinner(bool run) {
    if (run) {
        animator_.StartAnimation();
    } else {
        animator_.StopAnimation();
    }
    GetView()->MarkDirty();
}

void CBusySpinner::SetStoppedImage(uint16_t id) {
    stoppedImage_ = id;
    GetView()->MarkDirty();
}

uint16_t CBusySpinner::GetShownImage() const {
    return stoppedImage_ != 0 ? stoppedImage_ : static_cast<uint16_t>(sequence_.firstImage - frame_);
}

void CBusySpinner::OnAnimationEnd(CAnimator&) {
    if (++frame_ == sequence_.length) frame_ = 0;
    GetView()->MarkDirty();
}

void CBusySpinner::PaintContent(kit2d::Canvas& canvas) {
    CControl::PaintContent(canvas);
    if (const Image image = GetCachedImage(PackageImage(GetStyle(), GetShownImage()))) {
        canvas.DrawBitmapRect(*image, kit2d::ToRect({0, 0, GetView()->GetWidth(), GetView()->GetHeight()}));
    }
}

}  // namespace ovani
