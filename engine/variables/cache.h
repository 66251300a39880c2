// The edit cache. Questions read and write fields of the working values; storage changes only at a save or through
// `VariableWrite`.
#pragma once

#include <vector>

#include "include/engine_variable_index.h"
#include "platform/base/bytes.h"
#include "platform/uefi/types.h"

namespace ovani {

/// The value of one variable; empty when it has none.
using VariableCacheEntry = Bytes;

/// A value for each engine variable. It grows with the variable table.
class VariableCache {
public:
    size_t Count() const { return entries_.size(); }
    bool Exists() const { return !entries_.empty(); }
    void Clear() { entries_.clear(); }

    /// The index must be one of the variable table. A call into a driver may move the entry, though not its bytes.
    VariableCacheEntry& Entry(uint32_t index);
    ByteSpan View(uint32_t index) const { return index < entries_.size() ? entries_[index] : ByteSpan(); }

    /// Plain copies out of and into a field. An empty entry is first filled from storage. Bytes beyond its end read
    /// as zero, and a write grows it.
    Status Read(uint32_t index, size_t offset, MutableByteSpan out);
    Status Write(uint32_t index, size_t offset, ByteSpan value);
    /// The entry, filled from storage if it was empty.
    VariableCacheEntry& Load(uint32_t index);
    /// Takes what storage holds. An absent variable keeps its value.
    void Reload(uint32_t index);

private:
    std::vector<VariableCacheEntry> entries_;
};

struct ChangeFlags {
    bool resetRequired = false;  // a change that needs a reset is pending
    bool changesSaved = false;   // something was saved since setup was entered
    bool valuesChanged = false;  // a setting was modified since setup was entered
};
ChangeFlags& Changes();

/// Empty from `VariableCacheFree` to the next reload.
VariableCache& WorkingCache();
/// The values as they are in storage. `Read` fetches what is missing.
VariableCache& StoredCopy();
/// Both are empty until `BuildDefaults`.
VariableCache& StandardDefaults();
VariableCache& ManufacturingDefaults();

/// Replaces the working values with the stored ones; a variable that storage lacks takes its value from `fallback`.
[[nodiscard]] Status VariableCacheReload(const VariableCache* fallback = nullptr);
/// Gives `cache` the stored value of every variable.
[[nodiscard]] Status VariableCacheBuild(VariableCache& cache);
/// Re-reads one working value, loading the cache first when there is none. An absent variable keeps its value.
void VariableCacheRefresh(uint32_t index);
/// After a form set added variables: their stored values become their working values and both their defaults.
void GrowVariableCaches();
void VariableCacheFreeStored();
/// After a variable was written: the stored copy fetches it anew.
void VariableCacheForgetStored(uint32_t index);
/// Drops the working values.
void VariableCacheFree();

/// Reads a working value, or a standard default when asked to or when there is no cache. Bytes beyond the variable's
/// end read as zero. The language reads as its position in the language list.
Status VariableFieldGet(uint32_t index, size_t offset, MutableByteSpan out, bool fromDefaults = false);
/// A change by the user. A language is stored at once, and one word written to an order moves the others around it.
Status VariableFieldSet(uint32_t index, size_t offset, ByteSpan value);
/// `VariableFieldSet`, unless the field holds that value already.
Status VariableFieldUpdate(uint32_t index, size_t offset, ByteSpan value);
/// Converts and caches like `VariableFieldSet`, but stores nothing and does not count as a change.
Status VariableFieldSetQuiet(uint32_t index, size_t offset, ByteSpan value);

/// While one lives, `VariableFieldSet` keeps to itself that a setting changed (hook 0xFFFF001A and `valuesChanged`),
/// so that an edit which the question's driver refuses leaves no trace. `Release` tells what was kept back.
class ChangeHold {
public:
    ChangeHold();
    ~ChangeHold();
    ChangeHold(const ChangeHold&) = delete;
    ChangeHold& operator=(const ChangeHold&) = delete;

    void Release();

private:
    bool outerHolding_;
    bool outerChanged_;
    bool released_ = false;
};

/// A copy of a working value; empty when there is none.
Bytes VariableCacheCopy(uint32_t index);
/// The working value if there is one, else the stored one.
Bytes VariableReadCached(uint32_t index);

/// The variable as storage holds it; empty when it is absent.
Bytes VariableRead(uint32_t index);
/// Stores a variable and re-reads its working value. After a failure the working value is as it was.
[[nodiscard]] Status VariableWrite(uint32_t index, ByteSpan data);

/// The index of the reset marker, the variable with `var::kResetMarkerVarstoreId`, or of another varstore id.
std::optional<uint32_t> VariableFindById(uint32_t varstoreId = var::kResetMarkerVarstoreId);

}  // namespace ovani
