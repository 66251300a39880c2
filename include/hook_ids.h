// The numbered hooks: the fixed points at which the engine and the POST flow run the functions of the HookTable.
// A hook's type carries the signature of its functions, so both the table and the callers are checked.
#pragma once

#include <cstdint>
#include <span>

#include "include/engine_action.h"
#include "include/key_record.h"

namespace ovani {

class VariableCache;
struct MessageDescriptor;
struct MouseAction;
struct SetupColors;

enum class HookId : uint32_t {};

template <typename Signature>
struct Hook {
    constexpr explicit Hook(uint32_t number) : id{number} {}
    HookId id;
};

namespace hook {

using Plain = Hook<void()>;
using Spare = Hook<uintptr_t(uintptr_t argument)>;

inline constexpr Plain kDrawPostLogo{0xFFFF0001};
inline constexpr Hook<bool()> kPasswordAtPost{0xFFFF0002};  // true: a password was accepted
inline constexpr Plain kSetupEntry{0xFFFF0003};             // once a boot
inline constexpr Plain kBeforeDefaultBoot{0xFFFF0004};      // before BootNext, and on Esc in a boot popup
inline constexpr Plain kStartupDone{0xFFFF0005};
inline constexpr Plain kPostFlowStart{0xFFFF0006};
inline constexpr Hook<EngineAction(KeyRecord key)> kMapKeyToAction{0xFFFF0007};
inline constexpr Plain kPollPostKeys{0xFFFF0008};  // also runs from a timer, at callback level
inline constexpr Plain kBeforeLegacyBoot{0xFFFF0009};
inline constexpr Plain kAfterLegacyBoot{0xFFFF000A};
inline constexpr Plain kBeforeImageStart{0xFFFF000B};
inline constexpr Plain kAfterImageReturn{0xFFFF000C};
inline constexpr Plain kVariablesSaved{0xFFFF000D};
inline constexpr Plain kDefaultsApplied{0xFFFF000E};
inline constexpr Plain kPostWaitStep{0xFFFF000F};
inline constexpr Spare kSpare1{0xFFFF0010};
inline constexpr Spare kSpare2{0xFFFF0011};
inline constexpr Spare kSpare3{0xFFFF0012};
inline constexpr Spare kSpare4{0xFFFF0013};
inline constexpr Hook<void(std::span<uint8_t> text)> kEncodePassword{0xFFFF0014};  // UCS-2, in place
inline constexpr Hook<void(SetupColors& colors)> kGetColors{0xFFFF0015};
inline constexpr Plain kUnhandledEditKey{0xFFFF0016};
inline constexpr Plain kUserDefaultsRestored{0xFFFF0017};
inline constexpr Plain kDefaultsBuilt{0xFFFF0018};
inline constexpr Plain kChangesDiscarded{0xFFFF0019};
inline constexpr Plain kVariableFieldSet{0xFFFF001A};
inline constexpr Plain kShowBootPopup{0xFFFF001B};
inline constexpr Plain kBootMenuChoice{0xFFFF001C};
inline constexpr Hook<void(const VariableCache& defaults, const MessageDescriptor* question)> kLoadDefaults{0xFFFF001D};
inline constexpr Plain kBeforeReset{0xFFFF001E};
inline constexpr Hook<EngineAction(const MouseAction& mouse)> kMapMouseToAction{0xFFFF001F};
inline constexpr Plain kBeforeBootEntry{0xFFFF0020};
inline constexpr Plain kAfterSignOn{0xFFFF0021};
inline constexpr Plain kSetupDataReady{0xFFFF0022};  // the forms are parsed, the graphical frame is not built yet
inline constexpr Plain kPostTextScreenReady{0xFFFF0023};
inline constexpr Hook<void(uintptr_t, uintptr_t)> kSpare5{0xFFFF0024};
inline constexpr Plain kPostLogoDismissed{0xFFFF0025};
inline constexpr Plain kSetupStart{0xFFFF0026};  // right after kSetupDataReady
inline constexpr Plain kSpare6{0xFFFF0027};

}  // namespace hook
}  // namespace ovani
