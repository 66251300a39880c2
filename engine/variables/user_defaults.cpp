// The user's own defaults: a count, then for each variable a header and its bytes.
#include "engine/core/hooks.h"
#include "engine/forms/tables.h"
#include "engine/variables/password_fields.h"
#include "engine/variables/save.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

struct UserDefaultsRecord {
    uint32_t index;
    uint16_t size;
    Guid guid;
    uint8_t name[80];  // UCS-2, terminated
} __attribute__((packed));
static_assert(sizeof(UserDefaultsRecord) == 102);

UserDefaultsRecord Describe(uint32_t index, size_t size) {
    const VariableRecord& variable = Tables().variables[index];
    UserDefaultsRecord record{index, static_cast<uint16_t>(size), variable.guid, {}};
    CopyBytes(record.name, BytesOfElements(variable.name.substr(0, VariableRecord::kMaxNameLength)));
    return record;
}

bool Names(const UserDefaultsRecord& record, const VariableRecord& variable) {
    return record.guid == variable.guid &&
           TextFromBytes(record.name) == variable.name.substr(0, VariableRecord::kMaxNameLength);
}

// The indexes move when form sets come and go between two boots.
std::optional<uint32_t> VariableOf(const UserDefaultsRecord& record) {
    const auto& variables = Tables().variables;
    if (record.index < variables.size() && WorkingCache().View(record.index).size() == record.size &&
        Names(record, variables[record.index])) {
        return uint32_t{record.index};
    }
    for (uint32_t index = 0; index < variables.size(); ++index) {
        if (variables[index].size == record.size && Names(record, variables[index])) return index;
    }
    return std::nullopt;
}

}  // namespace

Status SaveUserDefaults() {
    const PasswordFields passwords;
    ByteWriter snapshot;
    uint32_t count = 0;
    snapshot.U32(count);
    for (uint32_t index = 0; index < Tables().variables.size(); ++index) {
        // All of it must fit into one variable, so a record that would restore nothing is left out.
        Bytes value = VariableCacheCopy(index);
        if (!var::IsInUserDefaults(index) || value.empty() || Tables().variables[index].flags.cacheOnly) continue;
        passwords.Keep(index, value, {});
        const UserDefaultsRecord record = Describe(index, value.size());
        snapshot.Write(record).Append(ByteSpan(value).first(record.size));
        ++count;
    }
    snapshot.Patch(0, count);
    return VariableWrite(var::kUserDefaults, snapshot.View());
}

void RestoreUserDefaults() {
    const Bytes snapshot = VariableCacheCopy(var::kUserDefaults);
    if (snapshot.empty()) return;

    const PasswordFields passwords;
    ByteReader reader(snapshot);
    for (uint32_t count = reader.U32(); count > 0; --count) {
        const auto record = reader.Read<UserDefaultsRecord>();
        Bytes value = ToBytes(reader.Bytes(record.size));
        if (reader.Overran()) break;
        const auto index = VariableOf(record);
        if (!index || !var::IsInUserDefaults(*index) || value.empty()) continue;
        passwords.Keep(*index, value, WorkingCache().Load(*index));
        WorkingCache().Write(*index, 0, value);
    }
    HookCallAll(hook::kUserDefaultsRestored);
    Changes().resetRequired = true;
}

}  // namespace ovani
