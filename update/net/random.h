// Numbers that differ from one attempt to the next, for transaction ids and magic numbers. They are no secrets.
#pragma once

#include <cstdint>

namespace ovani::net {

uint32_t GetRandomFromTime();

}  // namespace ovani::net
