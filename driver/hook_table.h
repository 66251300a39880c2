// Which functions run at each of the numbered hooks.
#pragma once

#include <span>

#include "engine/core/hooks.h"

namespace ovani {

std::span<const HookEntry> HookTable();

}  // namespace ovani
