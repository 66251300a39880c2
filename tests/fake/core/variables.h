// The variable store, with the real store's limits and attribute rules, and failures on demand.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/base/bytes.h"
#include "platform/uefi/runtime_services.h"
#include "tests/fake/core/binding.h"

namespace ovani::fake {

struct Variable {
    std::u16string name;
    Guid vendor;
    uint32_t attributes;
    Bytes data;
};

class Variables : public ServiceProvider<Variables> {
public:
    static constexpr size_t kMaxVariableSize = 33'732;

    explicit Variables(efi::RuntimeServices& runtime);

    size_t capacity = 256 * 1024;
    /// The names given to SetVariable, whatever came of it.
    std::vector<std::u16string> writeLog;
    /// Each name and vendor given to GetVariable, once, in the order of the first read.
    std::vector<std::pair<std::u16string, Guid>> readLog;

    /// The test's own access, which no rule, failure or log applies to.
    void Put(std::u16string_view name, const Guid& vendor, ByteSpan data, uint32_t attributes = efi::kVariableNvBsRt);
    void Erase(std::u16string_view name, const Guid& vendor);
    Variable* Find(std::u16string_view name, const Guid& vendor);
    /// Empty for a missing variable.
    Bytes Data(std::u16string_view name, const Guid& vendor);
    const std::vector<Variable>& All() const { return store_; }

    /// The same for a struct that names its variable, as those of include/variables do.
    template <typename T>
    void Put(const T& value) {
        Put(T::kName, T::kGuid, BytesOf(value), T::kAttributes);
    }
    template <typename T>
    T Get() {
        return Get<T>(T::kName, T::kGuid);
    }
    template <typename T>
    T Get(std::u16string_view name, const Guid& vendor) {
        const Bytes data = Data(name, vendor);
        if (data.size() != sizeof(T)) Fail("a variable that the test reads is missing or has another size");
        return *ReadAt<T>(data);
    }

    /// An empty name stands for every variable; Success ends the failure.
    void FailWrites(std::u16string_view name, Status status = Status::DeviceError);
    void FailReads(std::u16string_view name, Status status = Status::DeviceError);

private:
    using Failures = std::map<std::u16string, Status>;

    Status GetVariable(const char16_t* name, const Guid* vendor, uint32_t* attributes, size_t* size, void* data);
    Status SetVariable(const char16_t* name, const Guid* vendor, uint32_t attributes, size_t size, const void* data);
    Status GetNextVariableName(size_t* nameSize, char16_t* name, Guid* vendor);
    Status QueryVariableInfo(uint32_t attributes, uint64_t* storage, uint64_t* remaining, uint64_t* maximumSize);

    static Status FailureFor(const Failures& failures, const char16_t* name);
    size_t UsedBytes() const;

    std::vector<Variable> store_;
    Failures writeFailures_;
    Failures readFailures_;
};

}  // namespace ovani::fake
