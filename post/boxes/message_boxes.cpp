// The boxes that wait for the user.
#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/input/keys.h"
#include "engine/post_state.h"
#include "engine/ui/message_box.h"
#include "platform/base/strings.h"
#include "post/boxes/boxes.h"
#include "post/screen/graphics_backup.h"

namespace ovani {
namespace {

constexpr uint16_t kMaxCustomButtons = 4;

}  // namespace

Status PostMessageBoxText(const char16_t* title, const char16_t* message, BoxType type, uint8_t* button) {
    CloseInfoBox();
    // The text POST screen can have a picture on it, which the text buffer knows nothing of.
    const GraphicsBackup picture =
        CurrentPostState() == PostState::TextScreen ? GraphicsBackup::Take() : GraphicsBackup();
    {
        UiMessageBox box(
            {.title = std::u16string(ViewOf(title)), .text = std::u16string(ViewOf(message)), .type = type});
        const uint8_t chosen = MessageBoxModalLoop(box).value_or(kSecondButton);
        if (button) *button = chosen;
    }
    picture.Restore();
    return Status::Success;
}

Status PostMessageBoxKeys(const char16_t* title, const char16_t* message, const char16_t* legend, uint32_t flags,
                          BoxType type, const StringId* labels, uint16_t labelCount, const AcceptedKey* keys,
                          uint16_t keyCount, uint8_t* button, AcceptedKey* pressed) {
    if (!title || !message || (labelCount > 0 && !labels) || (keyCount > 0 && !keys)) return Status::InvalidParameter;

    MessageBoxContent content{.title = title,
                              .text = message,
                              .type = type,
                              .color = static_cast<BoxColor>(flags & 0xFF),
                              .legend = std::u16string(ViewOf(legend))};
    if (ButtonLayout(type) == BoxType::Custom) {
        if (labelCount == 0) return Status::InvalidParameter;
        if (labelCount > kMaxCustomButtons) return Status::Unsupported;
        for (const StringId label : std::span(labels, labelCount)) content.customButtons.push_back(GetString(label));
    }

    CloseInfoBox();
    if (flags & kBoxClearScreen) ScreenClear();
    UiMessageBox box(std::move(content));
    const std::optional<uint8_t> chosen = MessageBoxModalLoop(box, [&](const KeyRecord& key) {
        const auto isKey = [&key](const AcceptedKey& accepted) { return KeyMatches(key, accepted); };
        const bool ends = keyCount > 0 ? std::any_of(keys, keys + keyCount, isKey) : !box.HasButtons();
        if (ends && pressed) *pressed = ToAcceptedKey(key);
        return ends;
    });
    if (chosen && button) *button = *chosen;
    return Status::Success;
}

}  // namespace ovani
