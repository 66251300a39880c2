#include "engine/core/hooks.h"

#include <gtest/gtest.h>

#include <string>

#include "build_settings.h"
#include "platform/base/bytes.h"

namespace ovani {
namespace {

std::string trace;

void First() { trace += "1"; }
Status Second() { return trace += "2", Status::Aborted; }
void Fallback() { trace += "F"; }
bool Accept() { return trace += "y", true; }
bool Refuse() { return trace += "n", false; }

EngineAction Spoil(KeyRecord& key) {
    key.unicodeChar = u'!';
    return EngineAction::Left;
}
EngineAction Record(const KeyRecord& key) {
    trace += static_cast<char>(key.unicodeChar);
    return EngineAction::Right;
}

constexpr HookEntry kTable[] = {
    Register<Accept, Refuse>(hook::kPasswordAtPost),
    Register<Second, First>(hook::kStartupDone),
    Register<>(hook::kPostFlowStart),
    Register<Spoil, Record>(hook::kMapKeyToAction),
    Register<>(hook::kSpare1),
};

TEST(Hooks, RunInTableOrderAndFallBackOnlyWhenAbsent) {
    SetHookTable(kTable);
    HookCallAll(hook::kStartupDone, Fallback);
    HookCallAll(hook::kPostFlowStart, Fallback);
    HookCallAll(hook::kBeforeReset, Fallback);
    HookCallAll(hook::kBeforeReset);
    EXPECT_EQ(trace, "21F");

    const auto increment = +[](uintptr_t value) { return value + 1; };
    EXPECT_EQ(HookCallReturnLast(hook::kSpare1, increment, 7), 0u);
    EXPECT_EQ(HookCallReturnLast(hook::kSpare2, increment, 7), 8u);
}

TEST(Hooks, EveryFunctionRunsAndSeesTheCallersKey) {
    SetHookTable(kTable);
    EXPECT_TRUE(HookCheckPasswordAtPost());
    EXPECT_EQ(HookMapKeyToAction({.unicodeChar = u'k'}), EngineAction::Right);
    EXPECT_EQ(trace, "ynk");
}

TEST(PasswordScramble, KeepsTheStoredFormat) {
    Bytes text = {'a', 0, 'Z', 0, 0xE9, 0, 0x55};
    PasswordScramble(text);
    const auto expected = [](char16_t c, int position) {
        return static_cast<char16_t>(c ^ position * settings::kPasswordMultiplier);
    };
    EXPECT_EQ(ReadAt<char16_t>(text, 0), expected(u'A', 1));
    EXPECT_EQ(ReadAt<char16_t>(text, 2), expected(u'Z', 2));
    EXPECT_EQ(ReadAt<char16_t>(text, 4), expected(0xE9, 3));
    EXPECT_EQ(text[6], 0x55);
}

}  // namespace
}  // namespace ovani
