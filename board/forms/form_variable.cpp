#include "board/forms/form_variable.h"

#include "platform/base/strings.h"
#include "platform/base/variables.h"

namespace ovani::board {
namespace {

/// The name and the defaults follow.
struct StoredVariable {
    Guid guid;
    uint32_t attributes;
    Keeper keeper;
    uint8_t nameSize;
    uint16_t size;
};
static_assert(sizeof(StoredVariable) == 24);

Status CreateVariable(const FormVariable& variable) {
    Bytes value;
    uint32_t attributes = 0;
    const Status status = ReadVariable(variable.name, variable.guid, value, &attributes);
    // A store that cannot be read may still hold the user's settings, and passwords.
    if (Failed(status) && status != Status::NotFound) return status;
    if (value.size() != variable.defaults.size()) {
        value = variable.defaults;
    } else if (attributes == variable.attributes) {
        return Status::Success;
    }
    if (Succeeded(status)) RETURN_IF_FAILED(DeleteVariable(variable.name, variable.guid));
    return WriteVariable(variable.name, variable.guid, variable.attributes, value);
}

}  // namespace

Bytes WriteFormVariables(std::span<const FormVariable> variables) {
    ByteWriter stored;
    for (const FormVariable& variable : variables) {
        const ByteSpan name = BytesOfElements(variable.name);
        stored.Write(StoredVariable{variable.guid, variable.attributes, variable.keeper,
                                    static_cast<uint8_t>(name.size()),
                                    static_cast<uint16_t>(variable.defaults.size())});
        stored.Append(name).Append(variable.defaults);
    }
    return stored.Take();
}

std::optional<std::vector<FormVariable>> ReadFormVariables(ByteSpan stored) {
    std::vector<FormVariable> variables;
    for (ByteReader reader(stored); !reader.AtEnd();) {
        const auto header = reader.Read<StoredVariable>();
        const ByteSpan name = reader.Bytes(header.nameSize);
        const ByteSpan defaults = reader.Bytes(header.size);
        if (reader.Overran()) return std::nullopt;
        variables.push_back({TextFromBytes(name), header.guid, header.attributes, header.keeper, ToBytes(defaults)});
    }
    return variables;
}

Status CreateVariables(std::span<const FormVariable> variables) {
    Status first = Status::Success;
    for (const FormVariable& variable : variables) {
        const Status status = variable.keeper == Keeper::Board ? CreateVariable(variable) : Status::Success;
        if (Succeeded(first)) first = status;
    }
    return first;
}

}  // namespace ovani::board
