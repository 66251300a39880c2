#include "gui/core/transition.h"

namespace ovani {
namespace {

int holds = 0;

}  // namespace

bool TransitionIdle() { return holds == 0; }

TransitionHold::TransitionHold() { ++holds; }
TransitionHold::~TransitionHold() { --holds; }

}  // namespace ovani
