// The keyboard of the graphical layer: the board's key-code protocol, or Simple Text Input Ex where that is missing.
#pragma once

#include <deque>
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
    // Keys wait behind the one read last, and all of them are `key` again, as a key held down repeats it. The keys
    // looked at are taken off the device up to the first other one, and the next Reads give them in their order; they
    // are out of sight of another driver that reads the console meanwhile, so this is asked only just before those
    // Reads. Without the key-code protocol nothing is dropped, and nothing is looked at.
    bool OnlyRepeatsQueued(const KeyRecord& key);
    // Reads and drops the key-code protocol's queued keys, so that a held key cannot run ahead of the screen.
    void DropQueued();

private:
    std::optional<KeyRecord> ReadDevice();
    std::optional<KeyRecord> ReadKeyCode();

    KeyCodeInputProtocol* keyCodeInput_;
    efi::SimpleTextInputExProtocol* textInputEx_;
    std::deque<KeyRecord> ahead_;
};

}  // namespace ovani
