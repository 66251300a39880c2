#include "gui/core/key_input.h"

#include "include/protocols/key_code_input.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"

namespace ovani {
namespace {

// More than any keyboard queues. It ends the dropping when a device never runs dry.
constexpr int kMaxDroppedKeys = 256;

}  // namespace

KeyInput::KeyInput()
    : keyCodeInput_(ProtocolOn<KeyCodeInputProtocol>(System().consoleInHandle)),
      textInputEx_(keyCodeInput_ ? nullptr : ProtocolOn<efi::SimpleTextInputExProtocol>(System().consoleInHandle)) {}

std::optional<KeyRecord> KeyInput::ReadKeyCode() {
    KeyRecord key;
    if (Failed(keyCodeInput_->ReadKey(keyCodeInput_, &key)) || key.IsEmpty()) return std::nullopt;
    return key;
}

std::optional<KeyRecord> KeyInput::Read() {
    if (keyCodeInput_) return ReadKeyCode();
    efi::KeyData data{};
    if (!textInputEx_ || Failed(textInputEx_->ReadKeyStrokeEx(textInputEx_, &data))) return std::nullopt;
    return KeyRecord::From(data);
}

void KeyInput::DropQueued() {
    if (!keyCodeInput_) return;
    for (int dropped = 0; dropped < kMaxDroppedKeys; ++dropped) {
        if (!ReadKeyCode()) break;
    }
}

}  // namespace ovani
