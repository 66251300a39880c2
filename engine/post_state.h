// How far POST has come. The POST flow and the graphical setup advance it; the engine only looks.
#pragma once

#include "include/protocols/post_services.h"

namespace ovani {

PostState CurrentPostState();
void SetPostState(PostState state);

/// What the password that was entered allows.
enum class AccessLevel : uint8_t { None = 0, User = 1, Administrator = 2 };

inline AccessLevel& CurrentAccessLevel() {
    static AccessLevel level = AccessLevel::None;
    return level;
}

/// Holds a state for the length of a scope.
class ScopedPostState {
public:
    explicit ScopedPostState(PostState state) { SetPostState(state); }
    ScopedPostState(const ScopedPostState&) = delete;
    ScopedPostState& operator=(const ScopedPostState&) = delete;
    ~ScopedPostState() { SetPostState(previous_); }

private:
    PostState previous_ = CurrentPostState();
};

}  // namespace ovani
