/*
 * Keeps a framed window wrapped around the on-screen keyboard's picture. Each update first asks
 * the keyboard for its place and size, which also sizes the picture's view, and then copies in
 * just as many pixels as that view holds. In the other direction, a drag by the frame ends in
 * OnRelease, which reports the picture's new place to the keyboard.
 */
#include "gui/controls/console_window.h"

#include <algorithm>

#include "gui/core/gui_root.h"
#include "include/protocols/on_screen_keyboard.h"
#include "platform/base/pool.h"

namespace ovani {
namespace {

constexpr Color kFrameColor = 0xFFF08040;
constexpr Color kBlankColor = 0xFFEFEFEF;
constexpr int kBorder = 2;
constexpr int kHeightsPerBand = 5;
constexpr uint32_t kLargestCoordinate = 4096;  // caps what the keyboard reports

}  // namespace

CConsoleWindow::CConsoleWindow(CView* parent, OnScreenKeyboardProtocol* keyboard)
    : CControl(parent), keyboard_(*keyboard), image_(CView::Create(GetContentView())) {
    GetView()->SetBackgroundColor(kFrameColor);
    SetFocusable(true);
    image_->SetBackgroundColor(kBlankColor);
    // Makes the picture a hit target of its own, so that OnPress can tell it from the frame.
    image_->SetPointerEnabled(true);
}

void CConsoleWindow::UpdateConsoleWindow() {
    // Comes first because PixelCount depends on the size that it sets.
    FitAroundKeyboard();
    const size_t count = PixelCount();
    void* frame = AllocatePool(count * sizeof(kit2d::Pixel));
    if (!frame) return;
    keyboard_.CopyFrame(&keyboard_, &frame);
    // The keyboard receives the pointer's address and can change it, so it is tested again before
    // it is read and freed.
    if (!frame) return;
    ShowPixels({static_cast<const kit2d::Pixel*>(frame), count});
    FreePool(frame);
}

void CConsoleWindow::UpdateConsoleWindow(std::span<const kit2d::Pixel> pixels) {
    FitAroundKeyboard();
    ShowPixels(pixels);
}

// A keyboard of 500 by 300 at left 100, top 200 gets a band of 300 / 5 = 60, so the window goes to
// (98, 140) and measures 504 by 362.
void CConsoleWindow::FitAroundKeyboard() {
    uint32_t top = 0, left = 0, width = 0, height = 0;
    keyboard_.GetPosition(&keyboard_, 0, &top, &left);
    keyboard_.GetSize(&keyboard_, &width, &height);
    const auto capped = [](uint32_t value) { return static_cast<int>(std::min(value, kLargestCoordinate)); };

    // Set before the size, since OnHeightChanged places the picture with it. A height of 0 keeps
    // the previous band.
    if (height != 0) bandHeight_ = capped(height) / kHeightsPerBand;
    // During a drag the keyboard still believes in its old place.
    if (!IsBeingDragged()) GetView()->SetPosition(capped(left) - kBorder, capped(top) - bandHeight_);
    GetView()->SetSize(capped(width) + 2 * kBorder, bandHeight_ + capped(height) + kBorder);
}

size_t CConsoleWindow::PixelCount() const { return static_cast<size_t>(image_->GetWidth()) * image_->GetHeight(); }

// The fourth byte of a graphics-output pixel is reserved, and no alpha.
void CConsoleWindow::ShowPixels(std::span<const kit2d::Pixel> pixels) {
    std::vector<kit2d::Pixel> opaque(PixelCount(), kit2d::kBlack);
    // Combining with opaque black fills the fourth byte whatever the keyboard left there:
    // 0x00336699 becomes 0xFF336699.
    for (size_t i = 0; i < std::min(pixels.size(), opaque.size()); ++i) opaque[i] |= pixels[i];
    image_->SetShowImage(true);
    image_->SetImageFromPixels({reinterpret_cast<const uint8_t*>(opaque.data()), opaque.size() * sizeof(kit2d::Pixel)},
                               OnScreenKeyboardProtocol::kGuid);
}

void CConsoleWindow::OnPress(const PointerEvent& event) {
    // The role must be set before the base class handles the press, because that is where it picks
    // the drag behaviour.
    SetDragRole(event.hit == GetView() ? DragRole::Move : DragRole::None);
    CControl::OnPress(event);
}

void CConsoleWindow::OnRelease(const PointerEvent& event) {
    CControl::OnRelease(event);
    SetDragRole(DragRole::None);
    CView& view = *GetView();
    // Without a screen size to keep it within, the window stays where it was dropped.
    const int screenWidth = GetGuiRoot().ScreenWidth();
    const int screenHeight = GetGuiRoot().ScreenHeight();
    if (screenWidth != 0 && screenHeight != 0) {
        // The lower bound is applied last, so a window larger than the screen lands at 0. On a
        // screen 800 wide, a 504 wide window dropped at 400 goes back to 296.
        view.SetPosition(std::max(std::min(view.GetX(), screenWidth - view.GetWidth()), 0),
                         std::max(std::min(view.GetY(), screenHeight - view.GetHeight()), 0));
    }
    // The keyboard takes the top before the left, and the place of the picture, not of the window.
    keyboard_.SetPosition(&keyboard_, 0, image_->GetAbsY(), image_->GetAbsX());
}

void CConsoleWindow::OnWidthChanged() {
    CControl::OnWidthChanged();
    image_->SetX(kBorder);
    image_->SetWidth(GetContentView()->GetWidth() - 2 * kBorder);
}

void CConsoleWindow::OnHeightChanged() {
    CControl::OnHeightChanged();
    image_->SetY(bandHeight_);
    // Undoes the sum in FitAroundKeyboard: 362 - 60 - 2 gives the keyboard's 300 again.
    image_->SetHeight(GetContentView()->GetHeight() - bandHeight_ - kBorder);
}

}  // namespace ovani
