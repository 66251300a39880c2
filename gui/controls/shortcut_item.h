// One entry of a list of shortcuts: it looks like a button, but F4 or the third button opens it, and Delete or a click
// on its right end removes it. Both are sent as Activate, with a ShortcutRequest as the value.
#pragma once

#include "gui/controls/button.h"

namespace ovani {

enum class ShortcutRequest : uint8_t { Remove = 0, Open = 3 };

class CShortcutItem final : public CButton {
public:
    explicit CShortcutItem(CView* parent);

    void ApplyAttributes(Attributes attributes) override;
    void OnActivate() override { Request(ShortcutRequest::Open); }
    void RefreshAppearance() override;

    void OnClick(const PointerEvent& event) override;
    void OnPointerAux(const PointerEvent& event) override;
    void OnPointerMove(const PointerEvent& event) override;
    void OnPointerLeave(const PointerEvent& event) override;
    bool OnAction(EngineAction action) override;
    void OnFocusGained() override { CInteractiveControl::OnFocusGained(); }
    void OnFocusLost() override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void Request(ShortcutRequest request);
    bool InRemoveZone(const PointerEvent& event) const;
    bool InMarkerZone(const PointerEvent& event) const;

    CView* const marker_;  // shows, while the item is hovered, where to click
    ImageSource markerIcon_;
    ImageSource markerHotIcon_;
    bool overMarker_ = false;
};

}  // namespace ovani
