// One queue of keys behind Simple Text Input, its Ex form and the board's key-code protocol.
#pragma once

#include <deque>
#include <list>
#include <string>

#include "include/protocols/key_code_input.h"
#include "tests/fake/core/binding.h"

namespace ovani::fake {

/// A character converts to its key.
struct Key {
    constexpr Key(char16_t character) : Key(efi::kScanNull, character) {}
    constexpr Key(KeyRecord whole) : record(whole) {}
    constexpr Key(uint16_t scanCode, char16_t character)
        : record{scanCode, character, efi::kShiftStateValid, efi::kToggleStateValid} {}

    constexpr Key With(uint32_t modifiers) const {
        Key key = *this;
        key.record.shiftState |= modifiers;
        return key;
    }

    KeyRecord record;
};

inline constexpr Key kUp{efi::kScanUp, 0}, kDown{efi::kScanDown, 0};
inline constexpr Key kLeft{efi::kScanLeft, 0}, kRight{efi::kScanRight, 0};
inline constexpr Key kHome{efi::kScanHome, 0}, kEnd{efi::kScanEnd, 0};
inline constexpr Key kPageUp{efi::kScanPageUp, 0}, kPageDown{efi::kScanPageDown, 0};
inline constexpr Key kInsert{efi::kScanInsert, 0}, kDelete{efi::kScanDelete, 0}, kEsc{efi::kScanEsc, 0};
inline constexpr Key kEnter{efi::kCharCarriageReturn}, kBackspace{efi::kCharBackspace}, kTab{efi::kCharTab};
inline constexpr Key kShiftTab = kTab.With(efi::kLeftShiftPressed);

/// F(10) is F10.
constexpr Key F(int number) { return {static_cast<uint16_t>(efi::kScanF1 + number - 1), 0}; }

class Keyboard {
public:
    Keyboard();
    void Install(efi::Handle& handle);

    /// Adds to the keys that wait to be read, and that a reset of the input throws away.
    void Queue(Key key);
    void Queue(std::u16string_view text);
    size_t Waiting() const { return keys_.size(); }

    bool IsKeyEvent(efi::Event event) const { return event == input.waitForKey; }
    bool IsLocked() const { return !passPhrase_.empty(); }
    Status ToggleLock(std::u16string_view passPhrase);

    /// As last set through the Ex protocol.
    uint8_t toggleState = efi::kToggleStateValid;

    Bound<efi::SimpleTextInputProtocol, Keyboard> input{this};
    Bound<efi::SimpleTextInputExProtocol, Keyboard> inputEx{this};
    Bound<KeyCodeInputProtocol, Keyboard> keyCodes{this};

private:
    struct Notification {
        efi::InputKey key;
        efi::KeyNotify notify;
    };

    Status Reset(bool extendedVerification);
    Status ReadKey(KeyRecord* key);
    Status ReadKeyStroke(efi::InputKey* key);
    Status ReadKeyStrokeEx(efi::KeyData* key);
    Status SetState(uint8_t* state);
    Status RegisterKeyNotify(efi::KeyData* key, efi::KeyNotify notify, void** registration);
    Status UnregisterKeyNotify(void* registration);

    std::deque<KeyRecord> keys_;
    std::list<Notification> notifications_;
    std::u16string passPhrase_;
    std::u16string typedWhileLocked_;
};

}  // namespace ovani::fake
