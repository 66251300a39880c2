// How the clients wait for a token: they poll the instance, which drives the network driver, until the token's
// notify function has set its flag or the time is up. Nothing here blocks in the platform.
#pragma once

#include "platform/base/events.h"

namespace ovani::net {

/// Set at callback level by a token's notify function, read and cleared by the poller.
struct CompletionFlag {
    volatile bool done = false;

    void Clear() { done = false; }
};

/// Timeout when the flag is still clear after `milliseconds`; Aborted as soon as `stop` is set, which a notify
/// function may do.
template <typename Protocol>
Status AwaitFlag(Protocol* instance, const CompletionFlag& flag, uint64_t milliseconds,
                 const volatile bool* stop = nullptr) {
    Event deadline = Event::After(milliseconds);
    if (!deadline) return Status::OutOfResources;
    while (!flag.done) {
        if (stop && *stop) return Status::Aborted;
        if (deadline.Check()) return flag.done ? Status::Success : Status::Timeout;
        instance->Poll(instance);
    }
    return Status::Success;
}

}  // namespace ovani::net
