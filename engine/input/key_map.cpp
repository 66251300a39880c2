#include "engine/input/key_map.h"

#include "engine/input/keys.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

struct KeyBinding {
    AcceptedKey key;
    EngineAction action;
};

constexpr KeyBinding kKeyMap[] = {
    {{.unicodeChar = efi::kCharCarriageReturn}, EngineAction::Enter},
    {{.unicodeChar = efi::kCharTab}, EngineAction::Tab},
    {{.unicodeChar = efi::kCharTab, .shiftState = efi::kShiftStateValid | kEitherShift}, EngineAction::ShiftTab},
    {{.unicodeChar = efi::kCharBackspace}, EngineAction::Backspace},
    {{.unicodeChar = u'-'}, EngineAction::Minus},
    {{.unicodeChar = u' '}, EngineAction::Space},
    {{.unicodeChar = u'+'}, EngineAction::Plus},
    {{.scanCode = efi::kScanLeft}, EngineAction::Left},
    {{.scanCode = efi::kScanRight}, EngineAction::Right},
    {{.scanCode = efi::kScanUp}, EngineAction::Up},
    {{.scanCode = efi::kScanDown}, EngineAction::Down},
    {{.scanCode = efi::kScanEsc}, EngineAction::Escape},
    {{.scanCode = efi::kScanPageUp}, EngineAction::PageUp},
    {{.scanCode = efi::kScanPageDown}, EngineAction::PageDown},
    {{.unicodeChar = u'k'}, EngineAction::LetterK},
    {{.unicodeChar = u'm'}, EngineAction::LetterM},
    {{.scanCode = efi::kScanHome}, EngineAction::Home},
    {{.scanCode = efi::kScanEnd}, EngineAction::End},
};

}  // namespace

EngineAction MapKeyToControlAction(KeyRecord key) {
    for (const KeyBinding& binding : kKeyMap) {
        if (KeyMatches(key, binding.key)) return binding.action;
    }
    if (IsLetter(key.unicodeChar)) return EngineAction::Letter;
    return IsDigit(key.unicodeChar) ? EngineAction::Digit : EngineAction::None;
}

EngineAction MapMouseEventToAction(const MouseAction& mouse) {
    switch (mouse.event) {
        case MouseEvent::RightClick:
            return EngineAction::Escape;
        case MouseEvent::LeftClick:
            return EngineAction::PointerClick;
        case MouseEvent::DoubleClick:
            return EngineAction::Enter;
        case MouseEvent::LeftDown:
            return EngineAction::PointerDown;
        case MouseEvent::LeftUp:
            return EngineAction::PointerUp;
        default:
            return EngineAction::None;
    }
}

}  // namespace ovani
