// The root of the text-mode user interface: things that draw themselves, take actions and report results.
#pragma once

#include <functional>
#include <string_view>
#include <variant>

#include "platform/base/bytes.h"
#include "platform/uefi/types.h"

namespace ovani {

class UiAction;

/// What an object can report. The views are valid only while the callback runs.
namespace ui {
struct Cancelled {};
struct Triggered {};
struct ButtonChosen {
    uint8_t index;
};
struct ItemChosen {
    int index;
};
struct GoToPage {
    uint16_t page;
};
struct MenuBarPage {
    uint16_t page;
};
struct ValueChanged {
    uint32_t variable;
    size_t offset;
    ByteSpan value;
};
struct TextChanged {
    uint32_t variable;
    size_t offset;
    size_t width;  // of the field, in bytes
    std::u16string_view text;
};
}  // namespace ui

using UiResultRecord = std::variant<ui::Cancelled, ui::Triggered, ui::ButtonChosen, ui::ItemChosen, ui::GoToPage,
                                    ui::MenuBarPage, ui::ValueChanged, ui::TextChanged>;

class UiObject {
public:
    using Callback = std::function<void(const UiResultRecord& result)>;

    UiObject() = default;
    UiObject(const UiObject&) = delete;
    UiObject& operator=(const UiObject&) = delete;
    virtual ~UiObject() = default;

    virtual Status Draw() { return Status::Success; }

    /// Success when the object consumed the action, Unsupported when it is to be offered to the next one.
    virtual Status HandleAction(UiAction&) { return Status::Unsupported; }

    void SetCallback(Callback callback) { callback_ = std::move(callback); }

protected:
    void Report(const UiResultRecord& result) const {
        if (callback_) callback_(result);
    }

private:
    Callback callback_;
};

}  // namespace ovani
