// A small icon that steps through a sequence of pictures for as long as it runs, such as a turning fan.
#pragma once

#include "gui/controls/control.h"

namespace ovani {

enum class SpinnerStyle : uint8_t {
    Fast = 0,  // six pictures, 33 ms each
    Slow = 1,  // ten pictures, 33 ms each
    // These keep the pictures.
    Every33Ms = 2,
    Every33MsToo = 3,
    Every500Ms = 4,
    Every62Ms = 5,
};

class CBusySpinner final : public CControl, private AnimationClient {
public:
    // A fan at rest, for SetStoppedImage.
    static constexpr uint16_t kStoppedFanImage = 1837;

    explicit CBusySpinner(CView* parent);

    void SetSpinnerStyle(SpinnerStyle style);
    // A spinner that runs again goes on from the picture at which it stopped.
    void RunSpinner(bool run);
    bool IsRunning() const { return animator_.IsRunning(); }
    // Unless it is 0, this picture is shown in place of the sequence.
    void SetStoppedImage(uint16_t id);
    uint16_t GetShownImage() const;

    CView* GetContentContainer() override { return GetView(); }
    void PaintContent(kit2d::Canvas& canvas) override;

private:
    // The ids count down from the first.
    struct Sequence {
        uint16_t firstImage;
        uint16_t length;
    };
    static constexpr Sequence kShortSequence{1844, 6};
    static constexpr Sequence kLongSequence{1854, 10};

    void OnAnimationEnd(CAnimator&) override;

    CAnimator animator_{*this, {.duration = 50, .loop = true}};
    Sequence sequence_ = kShortSequence;
    uint16_t frame_ = 0;
    uint16_t stoppedImage_ = 0;
};

}  // namespace ovani
