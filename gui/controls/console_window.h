// The window in which an on-screen keyboard is shown. Its picture lies exactly where the keyboard believes itself to
// be; when the user drags the window by its frame, the keyboard is told the new place.
#pragma once

#include <span>

#include "gui/controls/control.h"

namespace ovani {

struct OnScreenKeyboardProtocol;

class CConsoleWindow final : public CControl {
public:
    // The parent is the desktop. The keyboard must outlive the window.
    CConsoleWindow(CView* parent, OnScreenKeyboardProtocol* keyboard);

    // Both fit the window around the keyboard. The first fetches the keyboard's whole picture. The second shows the
    // caller's pixels, row by row at the keyboard's width: any beyond its size are dropped, and missing ones are black.
    void UpdateConsoleWindow();
    void UpdateConsoleWindow(std::span<const kit2d::Pixel> pixels);
    // What the last update showed; null before the first.
    const kit2d::Bitmap* GetPicture() const { return image_->GetImage(); }

    bool IsBeingDragged() const { return GetDragRole() == DragRole::Move; }

    CView* GetContentContainer() override { return image_; }
    bool PaintsContent() const override { return false; }
    void OnPress(const PointerEvent& event) override;
    void OnRelease(const PointerEvent& event) override;
    void OnPointerMove(const PointerEvent&) override {}
    void OnPointerLeave(const PointerEvent&) override {}
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void FitAroundKeyboard();
    size_t PixelCount() const;
    void ShowPixels(std::span<const kit2d::Pixel> pixels);

    OnScreenKeyboardProtocol& keyboard_;
    CView* const image_;
    int bandHeight_ = 15;  // of the frame above the picture
};

}  // namespace ovani
