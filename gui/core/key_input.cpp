#include "gui/core/key_input.h"

#include <utility>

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
    if (ahead_) return std::exchange(ahead_, std::nullopt);
    return ReadDevice();
}

const KeyRecord* KeyInput::Peek() {
    if (!ahead_) ahead_ = ReadDevice();
    return ahead_ ? &*ahead_ : nullptr;
}

std::optional<KeyRecord> KeyInput::ReadDevice() {
    if (keyCodeInput_) return ReadKeyCode();
    efi::KeyData data{};
    if (!textInputEx_ || Failed(textInputEx_->ReadKeyStrokeEx(textInputEx_, &data))) return std::nullopt;
    return KeyRecord::From(data);
}

// Without the key-code protocol nothing is dropped, and a key that Peek has seen waits for its turn.
void KeyInput::DropQueued() {
    if (!keyCodeInput_) return;
    ahead_.reset();
    for (int dropped = 0; dropped < kMaxDroppedKeys; ++dropped) {
        if (!ReadKeyCode()) break;
    }
}

}  // namespace ovani
