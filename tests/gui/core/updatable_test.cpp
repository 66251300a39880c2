/*
 * Exercises the update list with nodes that add a letter to a string as they run, so the string
 * shows which nodes ran and in what order.
 */
#include "gui/core/updatable.h"

#include <gtest/gtest.h>

#include <string>

namespace ovani {
namespace {

TEST(UpdateList, MarksCoalesceAndAnUpdateMayMarkANodeThatHadItsTurn) {
    std::string order;
    Ref<CUpdatable> newer;
    const auto older = MakeUpdatable([&] {
        order += 'o';
        newer->MarkDirty();
    });
    newer = MakeUpdatable([&] { order += 'n'; });
    older->MarkDirty();
    older->MarkDirty();
    ProcessUpdateList();
    ProcessUpdateList();
    EXPECT_EQ(order, "on");
}

TEST(UpdateList, AnUpdateMayDestroyItselfAndTheNextNode) {
    std::string order;
    const auto last = MakeUpdatable([&] { order += 'l'; });
    auto next = MakeUpdatable([&] { order += 'n'; });
    Ref<CUpdatable> first;
    first = MakeUpdatable([&] {
        first = next = nullptr;
        order += 'f';
    });
    // The node marked last runs first; the missing 'n' shows that the destroyed one dropped out of
    // the list.
    for (CUpdatable* node : {last.Get(), next.Get(), first.Get()}) node->MarkDirty();
    ProcessUpdateList();
    EXPECT_EQ(order, "fl");
}

}  // namespace
}  // namespace ovani
