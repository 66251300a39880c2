#include "engine/input/keys.h"

#include "platform/base/scope.h"

#include "include/protocols/key_code_input.h"
#include "platform/base/events.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"

namespace ovani {
namespace {

constexpr uint64_t kKeyTimeoutMilliseconds = 50;
constexpr int kMaxDroppedKeys = 256;

std::optional<KeyRecord> ReadRecord(efi::Handle console) {
    if (auto* keyCode = ProtocolOn<KeyCodeInputProtocol>(console)) {
        KeyRecord key;
        if (Succeeded(keyCode->ReadKey(keyCode, &key))) return key;
    } else if (auto* input = ProtocolOn<efi::SimpleTextInputExProtocol>(console)) {
        efi::KeyData key{};
        if (Succeeded(input->ReadKeyStrokeEx(input, &key))) return KeyRecord::From(key);
    }
    return std::nullopt;
}

efi::Event KeyEvent(efi::Handle console) {
    if (auto* keyCode = ProtocolOn<KeyCodeInputProtocol>(console)) return keyCode->waitForKey;
    if (auto* input = ProtocolOn<efi::SimpleTextInputExProtocol>(console)) return input->waitForKeyEx;
    return nullptr;
}

// Lets the processor sleep until a key comes or the time is up. False when waiting is not possible, as above the
// application priority.
int keyWaiters = 0;

bool WaitForKey() {
    efi::Event keyEvent = KeyEvent(System().consoleInHandle);
    if (!keyEvent || CurrentTpl() != efi::Tpl::Application) return false;
    const Event timeout = Event::After(kKeyTimeoutMilliseconds);
    efi::Event events[] = {keyEvent, timeout.Get()};
    size_t signalled = 0;
    return timeout && Succeeded(Boot().WaitForEvent(std::size(events), events, &signalled));
}

// Where the processor cannot sleep, it looks once a millisecond.
std::optional<KeyRecord> WaitAndRead(std::optional<KeyRecord> (*read)()) {
    ++keyWaiters;
    const ScopeExit done([] { --keyWaiters; });
    if (WaitForKey()) return read();
    for (uint64_t waited = 0; waited < kKeyTimeoutMilliseconds; ++waited) {
        if (const std::optional<KeyRecord> key = read()) return key;
        StallMilliseconds(1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<KeyRecord> ReadKey() {
    const std::optional<KeyRecord> key = ReadRecord(System().consoleInHandle);
    return key && !key->IsEmpty() ? key : std::nullopt;
}

std::optional<KeyRecord> ReadKeyDroppingRest() {
    const std::optional<KeyRecord> key = ReadKey();
    for (int dropped = 0; key && dropped < kMaxDroppedKeys && ReadKey();) ++dropped;
    return key;
}

bool KeysAwaited() { return keyWaiters > 0; }

std::optional<KeyRecord> ReadKeyWithTimeout() { return WaitAndRead(ReadKeyDroppingRest); }

std::optional<KeyRecord> ReadNextKeyWithTimeout() { return WaitAndRead(ReadKey); }

bool KeyShiftStateMatches(uint32_t actual, uint32_t wanted) {
    for (const uint32_t pair : {kEitherShift, kEitherControl, kEitherAlt, kEitherLogo}) {
        if ((wanted & pair) == pair && (actual & pair) != 0) actual |= pair;
    }
    return (actual | efi::kShiftStateValid) == (wanted | efi::kShiftStateValid);
}

bool KeyMatches(const KeyRecord& key, const AcceptedKey& wanted) {
    return key.scanCode == wanted.scanCode && key.unicodeChar == wanted.unicodeChar &&
           KeyShiftStateMatches(key.shiftState, wanted.shiftState);
}

bool IsStateReport(const KeyRecord& key) {
    return key.physicalKey == PhysicalKey::CapsLock || key.physicalKey == PhysicalKey::NumLock ||
           key.physicalKey == PhysicalKey::ScrollLock || (key.scanCode == 0 && key.unicodeChar == 0);
}

}  // namespace ovani
