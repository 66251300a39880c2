#include "engine/ui/messages.h"

#include "engine/hii/strings.h"
#include "engine/ui/message_box.h"

namespace ovani {

uint8_t ShowMessageBox(const MessageDescriptor& message, BoxType type) {
    UiMessageBox box({
        .title = message.title == 0 ? u"" : HiiGetString(message.Strings(), message.title).value_or(u" "),
        .text = GetString(message.Strings(), message.text),
        .type = type,
    });
    return MessageBoxModalLoop(box).value_or(kSecondButton);
}

}  // namespace ovani
