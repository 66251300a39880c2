// Debug text and status codes, both reported through the status-code protocol. Never print a secret.
#pragma once

#include "platform/base/format.h"

namespace ovani {

void DebugPrintList(std::string_view format, FormatArguments arguments);

/// The format ends with its own "\n".
template <typename... Arguments>
void DebugPrint(std::string_view format, const Arguments&... arguments) {
    DebugPrintList(format, {FormatArgument(arguments)...});
}

void ReportStatusCode(uint32_t type, uint32_t value);

}  // namespace ovani
