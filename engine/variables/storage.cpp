#include "engine/variables/storage.h"

#include "engine/forms/tables.h"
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
        if (stored.empty() && !IsDirectNvramVariable(index, record) && IsNotKeptByOwner(writeStatus)) {
            return Status::Success;
        }
    }
    DebugPrint("Setup: %s %g was not saved: %r\n", record.name, record.guid, writeStatus);
    return writeStatus;
}

}  // namespace ovani
