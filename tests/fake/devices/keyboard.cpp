#include "tests/fake/devices/keyboard.h"

#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "tests/fake/firmware.h"

namespace ovani::fake {
namespace {

efi::KeyData ToKeyData(const KeyRecord& key) {
    return {{key.scanCode, key.unicodeChar}, key.shiftState, key.toggleState};
}

}  // namespace

Keyboard::Keyboard() {
    input.Reset = Thunk<&Keyboard::Reset>::Member;
    input.ReadKeyStroke = Thunk<&Keyboard::ReadKeyStroke>::Member;
    inputEx.Reset = Thunk<&Keyboard::Reset>::Member;
    inputEx.ReadKeyStrokeEx = Thunk<&Keyboard::ReadKeyStrokeEx>::Member;
    inputEx.SetState = Thunk<&Keyboard::SetState>::Member;
    inputEx.RegisterKeyNotify = Thunk<&Keyboard::RegisterKeyNotify>::Member;
    inputEx.UnregisterKeyNotify = Thunk<&Keyboard::UnregisterKeyNotify>::Member;
    keyCodes.Reset = Thunk<&Keyboard::Reset>::Member;
    keyCodes.ReadKey = Thunk<&Keyboard::ReadKey>::Member;
}

void Keyboard::Install(efi::Handle& handle) {
    const auto signalWhenKeyWaits = [](efi::Event event, void*) {
        if (Current().keyboard.Waiting() != 0) Boot().SignalEvent(event);
    };
    Boot().CreateEvent(efi::kEventNotifyWait, efi::Tpl::Notify, signalWhenKeyWaits, nullptr, &input.waitForKey);
    inputEx.waitForKeyEx = keyCodes.waitForKey = input.waitForKey;
    InstallProtocol(handle, input);
    InstallProtocol(handle, inputEx);
    InstallProtocol(handle, keyCodes);
}

void Keyboard::Queue(Key key) {
    if (IsLocked()) {
        typedWhileLocked_ += key.record.unicodeChar;
        if (typedWhileLocked_.ends_with(passPhrase_)) passPhrase_.clear();
        return;
    }
    keys_.push_back(key.record);
    efi::KeyData data = ToKeyData(key.record);
    for (const Notification& wanted : std::list(notifications_)) {
        if (wanted.key.scanCode == data.key.scanCode && wanted.key.unicodeChar == data.key.unicodeChar)
            wanted.notify(&data);
    }
}

void Keyboard::Queue(std::u16string_view text) {
    for (const char16_t character : text) Queue(character);
}

Status Keyboard::ToggleLock(std::u16string_view passPhrase) {
    if (IsLocked() && passPhrase != passPhrase_) return Status::AccessDenied;
    passPhrase_ = IsLocked() ? u"" : passPhrase;
    typedWhileLocked_.clear();
    return Status::Success;
}

Status Keyboard::Reset(bool) {
    keys_.clear();
    return Status::Success;
}

Status Keyboard::ReadKey(KeyRecord* key) {
    if (keys_.empty()) {
        Current().program.FoundNoInput();
        return Status::NotReady;
    }
    *key = keys_.front();
    keys_.pop_front();
    Current().program.TookInput();
    return Status::Success;
}

Status Keyboard::ReadKeyStrokeEx(efi::KeyData* key) {
    KeyRecord record;
    RETURN_IF_FAILED(ReadKey(&record));
    *key = ToKeyData(record);
    return Status::Success;
}

Status Keyboard::ReadKeyStroke(efi::InputKey* key) {
    KeyRecord record;
    do {
        RETURN_IF_FAILED(ReadKey(&record));
    } while (record.scanCode == 0 && record.unicodeChar == 0);
    *key = ToKeyData(record).key;
    return Status::Success;
}

Status Keyboard::SetState(uint8_t* state) {
    if ((*state & efi::kToggleStateValid) == 0) return Status::Unsupported;
    toggleState = *state;
    return Status::Success;
}

Status Keyboard::RegisterKeyNotify(efi::KeyData* key, efi::KeyNotify notify, void** registration) {
    *registration = &notifications_.emplace_back(Notification{key->key, notify});
    return Status::Success;
}

Status Keyboard::UnregisterKeyNotify(void* registration) {
    const size_t removed = notifications_.remove_if([&](const Notification& n) { return &n == registration; });
    return removed != 0 ? Status::Success : Status::InvalidParameter;
}

}  // namespace ovani::fake
