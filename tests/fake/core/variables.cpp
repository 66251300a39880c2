#include "tests/fake/core/variables.h"

#include <algorithm>
#include <utility>

#include "platform/base/strings.h"

namespace ovani::fake {
namespace {

constexpr size_t kRecordHeaderSize = 60;

/// The attributes on which the platform insists for the standard variables.
std::optional<uint32_t> RequiredAttributes(std::u16string_view name) {
    for (const auto* volatileName : {u"BootCurrent", u"BootOptionSupport", u"OsIndicationsSupported"}) {
        if (name == volatileName) return efi::kVariableBsRt;
    }
    for (const auto* prefix : {u"Boot", u"Driver", u"Key", u"OsIndications", u"Timeout"}) {
        if (name.starts_with(prefix)) return efi::kVariableNvBsRt;
    }
    return name == u"PlatformLang" ? std::optional(efi::kVariableNvBsRt) : std::nullopt;
}

size_t StoredSize(const Variable& variable) {
    return kRecordHeaderSize + (variable.name.size() + 1) * sizeof(char16_t) + variable.data.size();
}

}  // namespace

Variables::Variables(efi::RuntimeServices& runtime) {
    runtime.GetVariable = Thunk<&Variables::GetVariable>::Service;
    runtime.SetVariable = Thunk<&Variables::SetVariable>::Service;
    runtime.GetNextVariableName = Thunk<&Variables::GetNextVariableName>::Service;
    runtime.QueryVariableInfo = Thunk<&Variables::QueryVariableInfo>::Service;
}

void Variables::Put(std::u16string_view name, const Guid& vendor, ByteSpan data, uint32_t attributes) {
    // A rewritten variable moves to the end, as in a flash store.
    Variable variable{std::u16string(name), vendor, attributes, ToBytes(data)};
    Erase(variable.name, variable.vendor);
    store_.push_back(std::move(variable));
}

void Variables::Erase(std::u16string_view name, const Guid& vendor) {
    if (const Variable* variable = Find(name, vendor)) store_.erase(store_.begin() + (variable - store_.data()));
}

Variable* Variables::Find(std::u16string_view name, const Guid& vendor) {
    for (Variable& variable : store_) {
        if (variable.name == name && variable.vendor == vendor) return &variable;
    }
    return nullptr;
}

Bytes Variables::Data(std::u16string_view name, const Guid& vendor) {
    const Variable* variable = Find(name, vendor);
    return variable ? variable->data : Bytes();
}

void Variables::FailWrites(std::u16string_view name, Status status) { writeFailures_[std::u16string(name)] = status; }
void Variables::FailReads(std::u16string_view name, Status status) { readFailures_[std::u16string(name)] = status; }

Status Variables::FailureFor(const Failures& failures, const char16_t* name) {
    for (const auto& [failing, status] : failures) {
        if (Failed(status) && (failing.empty() || failing == name)) return status;
    }
    return Status::Success;
}

size_t Variables::UsedBytes() const {
    size_t used = 0;
    for (const Variable& variable : store_) {
        if ((variable.attributes & efi::kVariableNonVolatile) != 0) used += StoredSize(variable);
    }
    return used;
}

Status Variables::GetVariable(const char16_t* name, const Guid* vendor, uint32_t* attributes, size_t* size,
                              void* data) {
    if (!name || !vendor || !size) return Status::InvalidParameter;
    if (std::pair read(std::u16string(name), *vendor); std::ranges::find(readLog, read) == readLog.end()) {
        readLog.push_back(std::move(read));
    }
    RETURN_IF_FAILED(FailureFor(readFailures_, name));
    const Variable* variable = Find(name, *vendor);
    if (!variable) return Status::NotFound;
    if (attributes) *attributes = variable->attributes;
    if (std::exchange(*size, variable->data.size()) < variable->data.size()) return Status::BufferTooSmall;
    if (!data) return Status::InvalidParameter;
    std::copy(variable->data.begin(), variable->data.end(), static_cast<uint8_t*>(data));
    return Status::Success;
}

Status Variables::SetVariable(const char16_t* name, const Guid* vendor, uint32_t attributes, size_t size,
                              const void* data) {
    if (!name || !*name || !vendor || (size != 0 && !data)) return Status::InvalidParameter;
    writeLog.emplace_back(name);
    RETURN_IF_FAILED(FailureFor(writeFailures_, name));

    const Variable* existing = Find(name, *vendor);
    const bool accessible = (attributes & efi::kVariableBootServiceAccess) != 0;
    if ((attributes != 0 && !accessible) || size > kMaxVariableSize) return Status::InvalidParameter;
    if (existing && attributes != 0 && attributes != existing->attributes) return Status::InvalidParameter;
    if (size == 0 || attributes == 0) {
        if (!existing) return Status::NotFound;
        Erase(name, *vendor);
        return Status::Success;
    }
    if (*vendor == efi::kGlobalVariableGuid && RequiredAttributes(name).value_or(attributes) != attributes)
        return Status::InvalidParameter;
    if (existing && SameBytes(existing->data, AsBytes(data, size))) return Status::Success;

    const size_t needed = StoredSize({name, *vendor, attributes, {}}) + size;
    const size_t freed = existing ? StoredSize(*existing) : 0;
    if ((attributes & efi::kVariableNonVolatile) != 0 && UsedBytes() + needed > capacity + freed)
        return Status::OutOfResources;
    Put(name, *vendor, AsBytes(data, size), attributes);
    return Status::Success;
}

Status Variables::GetNextVariableName(size_t* nameSize, char16_t* name, Guid* vendor) {
    if (!nameSize || !name || !vendor) return Status::InvalidParameter;
    size_t next = 0;
    if (*name) {
        const Variable* previous = Find(name, *vendor);
        if (!previous) return Status::InvalidParameter;
        next = static_cast<size_t>(previous - store_.data()) + 1;
    }
    if (next == store_.size()) return Status::NotFound;
    const Bytes text = TerminatedBytes(store_[next].name);
    if (std::exchange(*nameSize, text.size()) < text.size()) return Status::BufferTooSmall;
    std::memcpy(name, text.data(), text.size());
    *vendor = store_[next].vendor;
    return Status::Success;
}

Status Variables::QueryVariableInfo(uint32_t, uint64_t* storage, uint64_t* remaining, uint64_t* maximumSize) {
    *storage = capacity;
    *remaining = capacity - std::min(capacity, UsedBytes());
    *maximumSize = kMaxVariableSize;
    return Status::Success;
}

}  // namespace ovani::fake
