#include "engine/variables/storage.h"

#include "engine/forms/tables.h"
#include "engine/questions/control_values.h"
#include "engine/variables/cache.h"
#include "engine/variables/hii_variable.h"
#include "platform/base/debug.h"
#include "platform/base/variables.h"

namespace ovani {
namespace {

bool IsNotKeptByOwner(Status status) { return status == Status::NotFound || status == Status::Unsupported; }

bool IsRefusal(Status status) {
    return IsNotKeptByOwner(status) || status == Status::WriteProtected || status == Status::SecurityViolation ||
           status == Status::AccessDenied || status == Status::InvalidParameter;
}

// Without a store, a question starts from its default, and only a callback tells the driver of another value.
bool HasEditUnknownToOwner(uint32_t index, ByteSpan data) {
    for (const PageRecord& page : Tables().pages) {
        for (const ControlRecord& control : page.controls) {
            if (!page.IsLive() || control.variable != index || control.flags.callback) continue;
            const QuestionField field = FieldOf(control);
            const ByteSpan defaults = StandardDefaults().View(index);
            for (size_t i = field.offset; i < std::min(field.End(), data.size()); ++i) {
                if (data[i] != (i < defaults.size() ? defaults[i] : 0)) return true;
            }
        }
    }
    return false;
}

}  // namespace

Bytes ReadFromStorage(uint32_t index) {
    VariableRecord* record = Tables().Variable(index);
    if (!record || record->flags.cacheOnly) return {};
    if (IsDirectNvramVariable(index, *record)) return ReadVariable(record->name, record->guid).value_or(Bytes());
    Bytes value;
    if (record->size == 0 || Failed(HiiVariableRead(*record, 0, record->size, value))) return {};
    return value;
}

Status WriteToStorage(uint32_t index, ByteSpan data) {
    const VariableRecord* record = Tables().Variable(index);
    if (!record || data.empty()) return Status::InvalidParameter;
    if (record->flags.neverWritten || record->flags.cacheOnly) return Status::Success;
    if (!IsDirectNvramVariable(index, *record)) return HiiVariableWrite(*record, data);
    return WriteVariable(record->name, record->guid, record->attributes ? record->attributes : efi::kVariableNvBsRt,
                         data);
}

Status SaveOutcome(uint32_t index, ByteSpan data, Status writeStatus) {
    if (Succeeded(writeStatus)) return Status::Success;
    const VariableRecord& record = Tables().variables[index];
    if (IsRefusal(writeStatus)) {
        const Bytes stored = ReadFromStorage(index);
        if (SameBytes(stored, data)) return Status::Success;
        const bool noStore = stored.empty() && !IsDirectNvramVariable(index, record) && IsNotKeptByOwner(writeStatus);
        if (noStore && !HasEditUnknownToOwner(index, data)) return Status::Success;
    }
    DebugPrint("Setup: %s %g was not saved: %r\n", record.name, record.guid, writeStatus);
    return writeStatus;
}

}  // namespace ovani
