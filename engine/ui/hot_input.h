// Keys and screen areas that trigger a command of the text-mode application, whatever has the focus.
#pragma once

#include "engine/text/screen.h"
#include "engine/ui/object.h"
#include "include/protocols/post_services.h"

namespace ovani {

/// Reports `ui::Triggered` for its key.
class UiHotKey : public UiObject {
public:
    explicit UiHotKey(AcceptedKey key) : key_(key) {}

    Status HandleAction(UiAction& action) override;

private:
    AcceptedKey key_;
};

/// Reports `ui::Triggered` for a pointer event in its area, unless the current page is modal.
class UiHotClick : public UiObject {
public:
    explicit UiHotClick(CellArea area) : area_(area) {}

    Status HandleAction(UiAction& action) override;

private:
    CellArea area_;
};

}  // namespace ovani
