// Keeps the list of changes of the last Save & reset, for the user to look at on a later visit.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace ovani {

/// Replaces the log with these changes under the present time. Without any, the earlier log stays.
void WriteEventLog(std::span<const std::u16string> changes);

/// The time stamp and the changes; empty without a log.
std::vector<std::u16string> ReadEventLog();

}  // namespace ovani
