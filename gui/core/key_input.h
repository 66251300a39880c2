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
    // The key that the next Read gives, where one is queued already. It is taken off the device and held until then,
    // out of sight of another driver that reads the console meanwhile, so it is looked at only just before that Read.
    const KeyRecord* Peek();
    // Reads and drops the key-code protocol's queued keys, so that a held key cannot run ahead of the screen.
    void DropQueued();

private:
    std::optional<KeyRecord> ReadDevice();
    std::optional<KeyRecord> ReadKeyCode();

    KeyCodeInputProtocol* keyCodeInput_;
    efi::SimpleTextInputExProtocol* textInputEx_;
    std::optional<KeyRecord> ahead_;
};

}  // namespace ovani
