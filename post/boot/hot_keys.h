// The `Key####` variables, each of which binds a key combination to a boot option.
#pragma once

#include <span>

#include "include/protocols/post_services.h"
#include "platform/base/variables.h"

namespace ovani {

struct BootOptionHotKey {
    AcceptedKey key;  // of a record with several keys, their codes ORed together
    uint16_t bootOption = 0;
    uint32_t optionCrc = 0;
};

/// Only those whose boot option is still the one that they were made for.
const std::vector<BootOptionHotKey>& BootOptionHotKeys();

/// Announces the support for hot keys in `BootOptionSupport`, and loads them.
void RebuildKeyList();

/// Replaces the list with the hot keys among these variables.
void LoadBootOptionHotKeys(std::span<const VariableName> variables);

}  // namespace ovani
