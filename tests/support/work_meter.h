// The steps of work that a piece of code takes, as platform/base/work_meter.h counts them.
#pragma once

#include "platform/base/work_meter.h"

namespace ovani::test {

template <typename Work>
uint64_t StepsOf(Work&& work) {
    const uint64_t before = workSteps;
    work();
    return workSteps - before;
}

}  // namespace ovani::test
