// The platform's network stack must be on, and allowed network option images, before the internet update can run.
// Turning it on takes a reset, after which the flash utility opens at once.
#pragma once

#include <functional>

namespace ovani {

/// True when the stack is on already. Otherwise `confirm` asks the user; on yes the settings are written and the
/// system resets, so the call does not return. False when the user declines or a setting could not be written.
bool EnsureNetworkStackEnabled(const std::function<bool()>& confirm);

}  // namespace ovani
