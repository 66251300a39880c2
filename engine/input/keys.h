// Reading keys from the console, and comparing them with the keys that somebody waits for.
#pragma once

#include <optional>

#include "include/key_record.h"
#include "include/protocols/post_services.h"

namespace ovani {

/// The next key that waits, from the key-code protocol or else from Simple Text Input Ex. Does not wait.
std::optional<KeyRecord> ReadKey();

/// Like `ReadKey`, but drops the keys typed behind it, so that a held key does not run on after its release.
std::optional<KeyRecord> ReadKeyDroppingRest();

/// Waits up to 50 ms for `ReadKeyDroppingRest` to give a key. Works at any task priority.
std::optional<KeyRecord> ReadKeyWithTimeout();
/// The same with `ReadKey`: for a prompt that takes every key typed, however fast, in its order.
std::optional<KeyRecord> ReadNextKeyWithTimeout();
/// While a box or prompt waits in ReadKeyWithTimeout: the keys are its own, and a timer must not take them.
bool KeysAwaited();

/// Where `wanted` has both bits of a left/right pair, either key meets it; all other modifiers must be equal.
bool KeyShiftStateMatches(uint32_t actual, uint32_t wanted);

bool KeyMatches(const KeyRecord& key, const AcceptedKey& wanted);

constexpr AcceptedKey ToAcceptedKey(const KeyRecord& key) { return {key.scanCode, key.unicodeChar, key.shiftState}; }

/// A lock key, or a report with neither scan code nor character.
bool IsStateReport(const KeyRecord& key);

inline constexpr uint32_t kEitherShift = efi::kLeftShiftPressed | efi::kRightShiftPressed;
inline constexpr uint32_t kEitherControl = efi::kLeftControlPressed | efi::kRightControlPressed;
inline constexpr uint32_t kEitherAlt = efi::kLeftAltPressed | efi::kRightAltPressed;
inline constexpr uint32_t kEitherLogo = efi::kLeftLogoPressed | efi::kRightLogoPressed;

}  // namespace ovani
