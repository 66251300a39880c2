#include "gui/controls/shortcut_item.h"

#include "gui/core/application.h"

namespace ovani {
namespace {

constexpr int kRemoveZoneWidth = 23;
constexpr int kMarkerSize = 10;
constexpr int kMarkerMargin = 5;  // to the right edge
constexpr uint8_t kSelectedFaceAlpha = 100;

}  // namespace

CShortcutItem::CShortcutItem(CView* parent) : CButton(parent), marker_(CView::Create(GetContentView())) {
    marker_->SetSize(kMarkerSize, kMarkerSize);
}

void CShortcutItem::ApplyAttributes(Attributes attributes) {
    CButton::ApplyAttributes(attributes);
    attributes.Read(Attribute::MarkerIcon, markerIcon_);
    attributes.Read(Attribute::MarkerHotIcon, markerHotIcon_);
    Style().selectedText = GetStyle().text.focused;
}

void CShortcutItem::RefreshAppearance() {
    CButton::RefreshAppearance();
    if (CurrentLook() == Look::Normal && IsSelected()) GetContentContainer()->SetAlpha(kSelectedFaceAlpha);
    if (IsHovered() && markerIcon_ && markerHotIcon_) {
        ShowImage(marker_, overMarker_ ? markerHotIcon_ : markerIcon_);
    } else {
        marker_->SetShowImage(false);
    }
}

void CShortcutItem::Request(ShortcutRequest request) {
    const ViewGuard guard(GetView());
    Notify({.event = ControlEvent::Activate, .value = static_cast<uint8_t>(request)});
    RefreshAppearance();
}

bool CShortcutItem::InRemoveZone(const PointerEvent& event) const {
    const int width = GetContentView()->GetWidth();
    return event.x > width - kRemoveZoneWidth && event.x <= width && event.y > 0 &&
           event.y <= GetContentView()->GetHeight();
}

// It reaches a little below the marker.
bool CShortcutItem::InMarkerZone(const PointerEvent& event) const {
    const int x = event.x - marker_->GetX();
    const int y = event.y - marker_->GetY();
    return x > 0 && x <= kMarkerSize && y > 0 && y <= kMarkerSize + kMarkerMargin;
}

void CShortcutItem::OnClick(const PointerEvent& event) {
    if (IsEnabled() && InRemoveZone(event)) Request(ShortcutRequest::Remove);
}

void CShortcutItem::OnPointerAux(const PointerEvent& event) {
    if (IsEnabled() && !InRemoveZone(event)) Request(ShortcutRequest::Open);
}

void CShortcutItem::OnPointerMove(const PointerEvent& event) {
    if (!IsEnabled()) return;
    const bool wasOverMarker = std::exchange(overMarker_, InMarkerZone(event));
    if (wasOverMarker != overMarker_) RefreshAppearance();
    CButton::OnPointerMove(event);
}

void CShortcutItem::OnPointerLeave(const PointerEvent& event) {
    overMarker_ = false;
    CButton::OnPointerLeave(event);
}

void CShortcutItem::OnFocusLost() {
    overMarker_ = false;
    CInteractiveControl::OnFocusLost();
}

bool CShortcutItem::OnAction(EngineAction action) {
    if (action == EngineAction::Enter) return true;
    const uint16_t scanCode = GetGuiApplication().CurrentKey().scanCode;
    if (scanCode != efi::kScanF4 && scanCode != efi::kScanDelete) return CControl::OnAction(action);
    Request(scanCode == efi::kScanF4 ? ShortcutRequest::Open : ShortcutRequest::Remove);
    return true;
}

void CShortcutItem::OnWidthChanged() {
    CButton::OnWidthChanged();
    marker_->SetX(GetContentView()->GetWidth() - kMarkerSize - kMarkerMargin);
}

void CShortcutItem::OnHeightChanged() {
    CButton::OnHeightChanged();
    marker_->SetY(GetContentView()->GetHeight() / 2 - kMarkerSize / 2);
}

}  // namespace ovani
