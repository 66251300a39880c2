// The keyboard of the graphical layer: the board's key-code protocol, or Simple Text Input Ex where that is missing.
#pragma once

#include <optional>

#include "include/key_record.h"

namespace ovani {

struct KeyCodeInputProtocol;

class KeyInput {
public:
    // Looks the protocols up on the console-input handle.
    KeyInput();

    bool HasKeyCodeInput() const { return keyCodeInput_ != nullptr; }
    // Reads one key; those queued behind it wait for the next reads.
    std::optional<KeyRecord> Read();
    // Reads and drops the key-code protocol's queued keys, so that a held key cannot run ahead of the screen.
    void DropQueued();

private:
    std::optional<KeyRecord> ReadKeyCode();

    KeyCodeInputProtocol* keyCodeInput_;
    efi::SimpleTextInputExProtocol* textInputEx_;
};

}  // namespace ovani
