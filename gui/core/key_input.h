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
    // Reads one key. With `dropQueued`, the key-code protocol's keys behind it are read and dropped, so that a held
    // key cannot run ahead of the screen; without it they wait for the next reads.
    std::optional<KeyRecord> Poll(bool dropQueued = true);

private:
    std::optional<KeyRecord> ReadKeyCode();

    KeyCodeInputProtocol* keyCodeInput_;
    efi::SimpleTextInputExProtocol* textInputEx_;
};

}  // namespace ovani
