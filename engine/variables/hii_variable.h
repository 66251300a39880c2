// Variables that another driver keeps, reached with configuration strings.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/bytes.h"
#include "platform/uefi/types.h"

namespace ovani {

struct VariableRecord;

/// "GUID=...&NAME=...&PATH=..." with the device path of the driver that owns the variable.
[[nodiscard]] Status ConfigHdrBuild(const VariableRecord& record, std::u16string& header);

/// On success `value` has exactly `width` bytes.
[[nodiscard]] Status HiiVariableRead(const VariableRecord& record, size_t offset, size_t width, Bytes& value);
[[nodiscard]] Status HiiVariableWrite(const VariableRecord& record, ByteSpan data);

/// Hands a configuration to Config Routing on behalf of a form set.
[[nodiscard]] Status RouteConfiguration(efi::HiiHandle formset, const std::u16string& configuration);

/// Writes a block into the browser's copy of a varstore, as a driver would. It is served only inside a `DriverCall`.
Status HiiSetBrowserData(ByteSpan block, const Guid& guid, std::u16string_view name);

}  // namespace ovani
