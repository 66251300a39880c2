#include "platform/base/variables.h"

#include "platform/base/services.h"

namespace ovani {
namespace {

constexpr size_t kMaxVariableSize = 1 << 20;
constexpr size_t kMaxNameSize = 1 << 16;
constexpr size_t kUsualNameLength = 64;

}  // namespace

Status ReadVariable(std::u16string_view name, const Guid& vendor, Bytes& data, uint32_t* attributes) {
    const std::u16string terminated(name);
    data.clear();
    // Without a buffer the store refuses to report a variable of no bytes, which must read as empty, not as a fault.
    uint8_t probe = 0;
    size_t size = 0;
    Status status = Runtime().GetVariable(terminated.c_str(), &vendor, attributes, &size, &probe);
    if (status != Status::BufferTooSmall) return status;
    if (size > kMaxVariableSize) return Status::BadBufferSize;

    data.resize(size);
    status = Runtime().GetVariable(terminated.c_str(), &vendor, attributes, &size, data.data());
    data.resize(Succeeded(status) ? size : 0);
    return status;
}

std::optional<Bytes> ReadVariable(std::u16string_view name, const Guid& vendor) {
    Bytes data;
    if (Failed(ReadVariable(name, vendor, data))) return std::nullopt;
    return data;
}

Status WriteVariable(std::u16string_view name, const Guid& vendor, uint32_t attributes, ByteSpan data) {
    return Runtime().SetVariable(std::u16string(name).c_str(), &vendor, attributes, data.size(), data.data());
}

Status DeleteVariable(std::u16string_view name, const Guid& vendor) {
    const Status status = WriteVariable(name, vendor, 0, {});
    return status == Status::NotFound ? Status::Success : status;
}

std::vector<VariableName> ListVariables() {
    std::vector<VariableName> variables;
    static_cast<void>(ListVariables(variables));
    return variables;
}

Status ListVariables(std::vector<VariableName>& variables) {
    variables.clear();
    std::u16string name(kUsualNameLength, u'\0');
    Guid vendor{};
    for (;;) {
        const size_t room = name.size() * sizeof(char16_t);
        size_t size = room;
        const Status status = Runtime().GetNextVariableName(&size, name.data(), &vendor);
        if (Succeeded(status)) {
            variables.push_back({name.c_str(), vendor});
        } else if (status == Status::BufferTooSmall && size > room && size <= kMaxNameSize) {
            name.resize(size / sizeof(char16_t) + 1);
        } else {
            return status == Status::NotFound ? Status::Success : status;
        }
    }
}

}  // namespace ovani
