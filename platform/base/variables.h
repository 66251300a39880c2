// NVRAM variables, read and written whole.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/bytes.h"
#include "platform/uefi/runtime_services.h"

namespace ovani {

/// On failure `data` is empty.
[[nodiscard]] Status ReadVariable(std::u16string_view name, const Guid& vendor, Bytes& data,
                                  uint32_t* attributes = nullptr);
std::optional<Bytes> ReadVariable(std::u16string_view name, const Guid& vendor);
Status WriteVariable(std::u16string_view name, const Guid& vendor, uint32_t attributes, ByteSpan data);
/// Succeeds also when there was no such variable.
Status DeleteVariable(std::u16string_view name, const Guid& vendor);

/// The variable as a `T`, if it exists and has exactly that size.
template <PlainData T>
std::optional<T> ReadVariableAs(std::u16string_view name, const Guid& vendor) {
    const std::optional<Bytes> data = ReadVariable(name, vendor);
    return data && data->size() == sizeof(T) ? ReadAt<T>(*data) : std::nullopt;
}

struct VariableName {
    std::u16string name;
    Guid vendor;
};

/// Every variable of the store, in the store's order.
std::vector<VariableName> ListVariables();
/// The same, for a caller who must know whether the list is complete. After a failure it holds those found so far.
[[nodiscard]] Status ListVariables(std::vector<VariableName>& variables);

}  // namespace ovani
