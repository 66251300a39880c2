#include "engine/core/hooks.h"

#include "build_settings.h"
#include "engine/input/key_map.h"
#include "engine/text/setup_colors.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

std::span<const HookEntry> hookTable;

}  // namespace

void SetHookTable(std::span<const HookEntry> table) { hookTable = table; }

const HookEntry* HookFindEntries(HookId id) {
    for (const HookEntry& entry : hookTable) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

void HookCallAll(hook::Plain hook, void (*fallback)()) { HookCallWithArgs(hook, fallback); }

bool HookCheckPasswordAtPost() {
    bool (*const noFallback)() = nullptr;
    bool accepted = false;
    for (auto* check : hook_detail::Functions(hook::kPasswordAtPost, noFallback)) accepted |= check();
    return accepted;
}

EngineAction HookMapKeyToAction(const KeyRecord& key) {
    return HookCallReturnLast(hook::kMapKeyToAction, MapKeyToControlAction, key);
}

EngineAction HookMapMouseToAction(const MouseAction& mouse) {
    return HookCallReturnLast(hook::kMapMouseToAction, MapMouseEventToAction, mouse);
}

void HookPollPostKeys(efi::Event, void*) { HookCallAll(hook::kPollPostKeys); }

void HookGetColors(SetupColors& colors) { HookCallWithArgs(hook::kGetColors, GetSetupColors, colors); }

void HookEncodePassword(std::span<uint8_t> text) { HookCallWithArgs(hook::kEncodePassword, PasswordScramble, text); }

void PasswordScramble(std::span<uint8_t> text) {
    for (size_t i = 0; i < text.size() / sizeof(char16_t); ++i) {
        const MutableByteSpan place = text.subspan(i * sizeof(char16_t), sizeof(char16_t));
        const auto mask = static_cast<char16_t>((i + 1) * settings::kPasswordMultiplier);
        const auto encoded = static_cast<char16_t>(ToUpper(*ReadAt<char16_t>(place)) ^ mask);
        CopyBytes(place, BytesOf(encoded));
    }
}

}  // namespace ovani
