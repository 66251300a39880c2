#include "board/console/console.h"

#include "board/keyboard/on_screen_keyboard.h"

#include "include/protocols/key_code_input.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"
#include "platform/uefi/console_control.h"

namespace ovani::board {
namespace {

efi::SimpleTextInputExProtocol* keyboard;
efi::ScreenMode screenMode = efi::ScreenMode::Text;
std::optional<std::u16string> lockPhrase;

Status GetMode(efi::ConsoleControlProtocol*, efi::ScreenMode* mode, bool* graphicsExists, bool* locked) {
    if (mode) *mode = screenMode;
    if (graphicsExists) *graphicsExists = true;
    if (locked) *locked = lockPhrase.has_value();
    return Status::Success;
}

Status SetMode(efi::ConsoleControlProtocol*, efi::ScreenMode mode) {
    screenMode = mode;
    return Status::Success;
}

Status LockStdIn(efi::ConsoleControlProtocol*, const char16_t* passPhrase) {
    if (!lockPhrase) {
        lockPhrase = ViewOf(passPhrase);
        return Status::Success;
    }
    if (*lockPhrase != ViewOf(passPhrase)) return Status::AccessDenied;
    lockPhrase.reset();
    return Status::Success;
}

Status ResetKeyboard(KeyCodeInputProtocol*, bool extendedVerification) {
    return keyboard->Reset(keyboard, extendedVerification);
}

Status ReadKey(KeyCodeInputProtocol*, KeyRecord* key) {
    if (const std::optional<KeyRecord> typed = TakeOnScreenKey(); typed && !lockPhrase) {
        *key = *typed;
        return Status::Success;
    }
    efi::KeyData data{};
    RETURN_IF_FAILED(keyboard->ReadKeyStrokeEx(keyboard, &data));
    if (lockPhrase) return Status::NotReady;
    *key = KeyRecord::From(data);
    return Status::Success;
}

efi::ConsoleControlProtocol consoleControl{GetMode, SetMode, LockStdIn};
KeyCodeInputProtocol keyCodeInput{ResetKeyboard, ReadKey};

}  // namespace

Status InstallConsoleServices() {
    efi::Handle consoleIn = System().consoleInHandle;
    keyboard = ProtocolOn<efi::SimpleTextInputExProtocol>(consoleIn);
    if (!keyboard) return Status::NotFound;
    keyCodeInput.waitForKey = keyboard->waitForKeyEx;
    RETURN_IF_FAILED(InstallProtocol(consoleIn, keyCodeInput));
    return InstallProtocol(consoleControl);
}

}  // namespace ovani::board
