// Counts what the views, layouts and the focus chain do, for tests that check how work grows with a page.
#pragma once

#include "gui/view/view.h"

namespace ovani::test {

/// What was done during `step`.
template <typename Step>
PageWork WorkOf(Step step) {
    const PageWork before = GetPageWork();
    step();
    const PageWork& after = GetPageWork();
    return {after.arranges - before.arranges, after.childrenPlaced - before.childrenPlaced,
            after.viewsMarked - before.viewsMarked, after.chainEntriesRead - before.chainEntriesRead};
}

}  // namespace ovani::test
