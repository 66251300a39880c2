#include "engine/post_state.h"

namespace ovani {
namespace {

PostState postState = PostState::Start;

}  // namespace

PostState CurrentPostState() { return postState; }
void SetPostState(PostState state) { postState = state; }

}  // namespace ovani
