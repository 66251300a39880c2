/*
 * Reads keys from one of two protocols, chosen once at construction. Keys that OnlyRepeatsQueued
 * has taken off the device wait in a queue, which Read empties before it turns to the device
 * again, so their order is kept.
 */
#include "gui/core/key_input.h"

#include <algorithm>

#include "include/protocols/key_code_input.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"

namespace ovani {
namespace {

// More than any keyboard queues. It ends the dropping, and the reading ahead, when a device never runs dry.
constexpr size_t kMaxDroppedKeys = 256;

bool IsSameKey(const KeyRecord& a, const KeyRecord& b) {
    return a.scanCode == b.scanCode && a.unicodeChar == b.unicodeChar && a.shiftState == b.shiftState;
}

}  // namespace

KeyInput::KeyInput()
    : keyCodeInput_(ProtocolOn<KeyCodeInputProtocol>(System().consoleInHandle)),
      textInputEx_(keyCodeInput_ ? nullptr : ProtocolOn<efi::SimpleTextInputExProtocol>(System().consoleInHandle)) {}

std::optional<KeyRecord> KeyInput::ReadKeyCode() {
    KeyRecord key;
    // An empty record counts as no key, just like a failed read.
    if (Failed(keyCodeInput_->ReadKey(keyCodeInput_, &key)) || key.IsEmpty()) return std::nullopt;
    return key;
}

std::optional<KeyRecord> KeyInput::Read() {
    if (ahead_.empty()) return ReadDevice();
    const KeyRecord key = ahead_.front();
    ahead_.pop_front();
    return key;
}

bool KeyInput::OnlyRepeatsQueued(const KeyRecord& key) {
    if (!keyCodeInput_) return false;
    const auto repeats = [&key](const KeyRecord& queued) { return IsSameKey(queued, key); };
    // Keys already read ahead are judged first. One that differs settles the answer without
    // touching the device.
    if (!std::all_of(ahead_.begin(), ahead_.end(), repeats)) return false;
    while (ahead_.size() < kMaxDroppedKeys) {
        const std::optional<KeyRecord> next = ReadKeyCode();
        if (!next) break;
        ahead_.push_back(*next);
        // The differing key has been stored by now, so it is not lost. If A is held and the device
        // has A A B, all three are taken, the answer is false, and the next Reads give A, A, B.
        if (!repeats(*next)) return false;
    }
    // An empty queue means that nothing waits, which is not a repeat.
    return !ahead_.empty();
}

std::optional<KeyRecord> KeyInput::ReadDevice() {
    if (keyCodeInput_) return ReadKeyCode();
    efi::KeyData data{};
    if (!textInputEx_ || Failed(textInputEx_->ReadKeyStrokeEx(textInputEx_, &data))) return std::nullopt;
    return KeyRecord::From(data);
}

// Without the key-code protocol nothing is dropped.
void KeyInput::DropQueued() {
    if (!keyCodeInput_) return;
    ahead_.clear();
    for (size_t dropped = 0; dropped < kMaxDroppedKeys; ++dropped) {
        if (!ReadKeyCode()) break;
    }
}

}  // namespace ovani
