// Running the numbered hooks. The driver's HookTable says which functions hang on which hook:
//
//     constexpr HookEntry kHookTable[] = {
//         Register<PrepareBootFlow, InstallSetupStatusProtocol>(hook::kStartupDone),
//         Register<>(hook::kPostFlowStart),
//     };
//
// A caller may name a default function. It runs only when the hook is missing from the table, not when the hook is
// there with no function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "include/hook_ids.h"
#include "platform/uefi/types.h"

namespace ovani {

/// One row of the table. Made by Register, which ties the functions' type to the hook's.
struct HookEntry {
    HookId id;
    const void* functions;
    size_t count;
};

/// The table must outlive its use.
void SetHookTable(std::span<const HookEntry> table);
const HookEntry* HookFindEntries(HookId id);

namespace hook_detail {

template <typename Signature, auto... kFunctions>
struct FunctionList;

/// The wrappers let a function that reports a status hang on a hook that wants no result.
template <typename Result, typename... Args, auto... kFunctions>
struct FunctionList<Result(Args...), kFunctions...> {
    template <auto kFunction>
    static Result Call(Args... args) {
        if constexpr (std::is_void_v<Result>) {
            static_cast<void>(kFunction(args...));
        } else {
            return kFunction(args...);
        }
    }
    static constexpr Result (*kList[])(Args...) = {Call<kFunctions>..., nullptr};
};

template <typename Signature>
std::span<Signature* const> Functions(Hook<Signature> hook, Signature* const& fallback) {
    if (const HookEntry* entry = HookFindEntries(hook.id)) {
        return {static_cast<Signature* const*>(entry->functions), entry->count};
    }
    return {&fallback, fallback ? 1u : 0u};
}

}  // namespace hook_detail

template <auto... kFunctions, typename Signature>
constexpr HookEntry Register(Hook<Signature> hook) {
    return {hook.id, hook_detail::FunctionList<Signature, kFunctions...>::kList, sizeof...(kFunctions)};
}

void HookCallAll(hook::Plain hook, void (*fallback)() = nullptr);

template <typename... Args>
void HookCallWithArgs(Hook<void(Args...)> hook, std::type_identity_t<void (*)(Args...)> fallback,
                      std::type_identity_t<Args>... args) {
    for (auto* function : hook_detail::Functions(hook, fallback)) function(args...);
}

/// Runs every function and gives the last one's result, or zero when there is none.
template <typename Result, typename... Args>
Result HookCallReturnLast(Hook<Result(Args...)> hook, std::type_identity_t<Result (*)(Args...)> fallback,
                          std::type_identity_t<Args>... args) {
    Result result{};
    for (auto* function : hook_detail::Functions(hook, fallback)) result = function(args...);
    return result;
}

/// Runs every function; true when any of them accepted a password.
bool HookCheckPasswordAtPost();

/// Each function gets its own copy of the key.
EngineAction HookMapKeyToAction(const KeyRecord& key);
EngineAction HookMapMouseToAction(const MouseAction& mouse);

/// Shaped so that it can be a timer's notify function.
void HookPollPostKeys(efi::Event event = nullptr, void* context = nullptr);

void HookGetColors(SetupColors& colors);
void HookEncodePassword(std::span<uint8_t> text);

/// The stored form of a password: upper case, each character XORed with a multiple of its position.
void PasswordScramble(std::span<uint8_t> text);

}  // namespace ovani
