#include "engine/variables/cache.h"

#include <algorithm>
#include <utility>

#include "engine/boot_order/order_edit.h"
#include "engine/core/hooks.h"
#include "engine/forms/refresh_events.h"
#include "engine/forms/tables.h"
#include "engine/hii/languages.h"
#include "engine/post_state.h"
#include "engine/ui/application_host.h"
#include "engine/variables/storage.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

ChangeFlags changes;

struct HeldChange {
    bool holding = false;
    bool changed = false;
};
HeldChange held;

void NoteSettingChanged() {
    if (held.holding) {
        held.changed = true;
        return;
    }
    HookCallAll(hook::kVariableFieldSet);
    changes.valuesChanged = true;
}

VariableCache working;
VariableCache stored;
VariableCache standardDefaults;
VariableCache manufacturingDefaults;
// How many variables there were when all of the stored copy was read.
size_t storedCount = 0;
// How many there were when the working values last took in all of them.
size_t workingCount = 0;

uint32_t VariableCount() { return static_cast<uint32_t>(Tables().variables.size()); }

void GrowTo(Bytes& entry, size_t size) {
    if (entry.size() < size) entry.resize(size);
}

uint16_t FirstWord(ByteSpan value) {
    uint16_t word = 0;
    CopyBytes(MutableBytesOf(word), value);
    return word;
}

// The engine counts the run-time form sets itself, so the count outlives a reload.
Bytes LiveDynamicPageCount() {
    const ByteSpan count = (working.Exists() ? working : standardDefaults).View(var::kDynamicPageCount);
    return ToBytes(count.first(std::min(count.size(), sizeof(uint16_t))));
}

Status BuildFromStoredCopy(VariableCache& cache, ByteSpan dynamicPageCount) {
    const uint32_t count = VariableCount();
    if (count == 0) return Status::NotFound;
    // Until setup runs, other drivers still write their variables.
    if (storedCount != count || CurrentPostState() <= PostState::SetupEntered) {
        stored.Clear();
        for (uint32_t index = 0; index < count; ++index) stored.Load(index);
        storedCount = count;
    }
    if (var::kDynamicPageCount < count) CopyBytes(stored.Entry(var::kDynamicPageCount), dynamicPageCount);
    cache = stored;
    return Status::Success;
}

void FillAbsentVariable(uint32_t index, const VariableCache* fallback) {
    // A value that lives only in the cache has nothing to go back to but its default.
    if (!fallback && Tables().variables[index].flags.cacheOnly) fallback = &standardDefaults;
    if (fallback && stored.View(index).empty()) working.Entry(index) = ToBytes(fallback->View(index));
}

void ReplaceCodeByLanguageIndex(ByteSpan code, MutableByteSpan out) {
    const std::string current = AsciiFromBytes(code);
    const auto& languages = Languages();
    for (uint16_t position = 0; position < languages.size(); ++position) {
        if (languages[position].code != current) continue;
        std::fill(out.begin(), out.end(), 0);
        CopyBytes(out, BytesOf(position));
        return;
    }
}

Status SelectLanguage(uint16_t position) {
    if (position >= Languages().size()) return Status::InvalidParameter;
    const std::string& code = Languages()[position].code;
    working.Entry(var::kLanguage) = ToBytes(AsBytes(code.c_str(), code.size() + 1));
    return Status::Success;
}

Status SetAndStoreLanguage(ByteSpan position) {
    RETURN_IF_FAILED(VariableFieldSetQuiet(var::kLanguage, 0, position));
    if (UiApplicationHost* application = CurrentUiApplication()) application->RequestRedraw();
    const Status status = VariableWrite(var::kLanguage, VariableCacheCopy(var::kLanguage));
    if (Failed(status)) working.Reload(var::kLanguage);
    return status;
}

}  // namespace

VariableCacheEntry& VariableCache::Entry(uint32_t index) {
    if (index >= entries_.size()) entries_.resize(VariableCount());
    return entries_[index];
}

VariableCacheEntry& VariableCache::Load(uint32_t index) {
    if (View(index).empty()) Reload(index);
    const VariableRecord& record = Tables().variables[index];
    if (record.flags.cacheOnly && this != &stored) GrowTo(Entry(index), record.size);
    return Entry(index);
}

void VariableCache::Reload(uint32_t index) {
    const Bytes value = VariableRead(index);
    // Assigned in place: other drivers may hold a pointer to the bytes.
    if (!value.empty()) Entry(index).assign(value.begin(), value.end());
}

Status VariableCache::Read(uint32_t index, size_t offset, MutableByteSpan out) {
    std::fill(out.begin(), out.end(), 0);
    if (index >= VariableCount() || out.empty()) return Status::InvalidParameter;
    const ByteSpan entry = Load(index);
    if (entry.empty()) return Status::InvalidParameter;
    if (offset < entry.size()) CopyBytes(out, entry.subspan(offset));
    return Status::Success;
}

Status VariableCache::Write(uint32_t index, size_t offset, ByteSpan value) {
    if (index >= VariableCount() || value.empty()) return Status::InvalidParameter;
    Bytes& entry = Load(index);
    // The owner of an absent variable expects all of it, not just the fields that were written.
    if (entry.empty() && !var::IsOrder(index)) entry.resize(Tables().variables[index].size);
    GrowTo(entry, offset + value.size());
    CopyBytes(MutableByteSpan(entry).subspan(offset), value);
    return Status::Success;
}

ChangeFlags& Changes() { return changes; }
VariableCache& WorkingCache() { return working; }
VariableCache& StoredCopy() { return stored; }
VariableCache& StandardDefaults() { return standardDefaults; }
VariableCache& ManufacturingDefaults() { return manufacturingDefaults; }

Status VariableCacheBuild(VariableCache& cache) {
    const RefreshHold hold;
    return BuildFromStoredCopy(cache, LiveDynamicPageCount());
}

Status VariableCacheReload(const VariableCache* fallback) {
    const RefreshHold hold;
    const Bytes dynamicPageCount = LiveDynamicPageCount();
    if (working.Exists()) VariableCacheFreeStored();
    VariableCacheFree();
    RETURN_IF_FAILED(BuildFromStoredCopy(working, dynamicPageCount));
    workingCount = VariableCount();
    for (uint32_t index = 0; index < workingCount; ++index) {
        FillAbsentVariable(index, fallback);
        if (var::IsOrder(index)) MarkDisabledEntries(index, working.Entry(index));
    }
    return Status::Success;
}

void VariableCacheRefresh(uint32_t index) {
    if (index >= VariableCount() || (!working.Exists() && Failed(VariableCacheReload()))) return;
    working.Reload(index);
}

void GrowVariableCaches() {
    if (!working.Exists()) return;
    const RefreshHold hold;
    for (; workingCount < VariableCount(); ++workingCount) {
        const auto index = static_cast<uint32_t>(workingCount);
        const Bytes value = working.Load(index);
        standardDefaults.Entry(index) = value;
        manufacturingDefaults.Entry(index) = value;
    }
}

void VariableCacheFreeStored() {
    stored.Clear();
    storedCount = 0;
}

void VariableCacheFree() {
    working.Clear();
    workingCount = 0;
}

Status VariableFieldGet(uint32_t index, size_t offset, MutableByteSpan out, bool fromDefaults) {
    VariableCache* source = &working;
    if (fromDefaults || !working.Exists()) source = standardDefaults.Exists() ? &standardDefaults : &stored;
    RETURN_IF_FAILED(source->Read(index, offset, out));
    if (index == var::kLanguage) ReplaceCodeByLanguageIndex(source->View(index), out);
    return Status::Success;
}

Status VariableFieldSetQuiet(uint32_t index, size_t offset, ByteSpan value) {
    if (index >= VariableCount() || value.empty()) return Status::InvalidParameter;
    if (!working.Exists()) RETURN_IF_FAILED(VariableCacheReload());
    if (index == var::kLanguage) return SelectLanguage(FirstWord(value));
    // Anything wider than one entry is a list that has been put in order already.
    if (var::IsOrder(index) && value.size() <= sizeof(uint16_t)) {
        return ApplyOrderChange(index, working.Load(index), offset, FirstWord(value));
    }
    return working.Write(index, offset, value);
}

Status VariableFieldSet(uint32_t index, size_t offset, ByteSpan value) {
    if (index == var::kLanguage && FirstWord(value) >= Languages().size()) return Status::InvalidParameter;
    const Status status =
        index == var::kLanguage ? SetAndStoreLanguage(value) : VariableFieldSetQuiet(index, offset, value);
    if (!var::IsInternal(index)) NoteSettingChanged();
    return status;
}

ChangeHold::ChangeHold() : outerHolding_(held.holding), outerChanged_(held.changed) { held = {.holding = true}; }

ChangeHold::~ChangeHold() {
    if (!released_) held = {.holding = outerHolding_, .changed = outerChanged_};
}

void ChangeHold::Release() {
    if (std::exchange(released_, true)) return;
    const bool changed = held.changed;
    held = {.holding = outerHolding_, .changed = outerChanged_};
    if (changed) NoteSettingChanged();
}

Status VariableFieldUpdate(uint32_t index, size_t offset, ByteSpan value) {
    Bytes current(value.size());
    const bool same = Succeeded(VariableFieldGet(index, offset, current)) && SameBytes(current, value);
    Wipe(current);
    return same ? Status::Success : VariableFieldSet(index, offset, value);
}

Bytes VariableCacheCopy(uint32_t index) { return ToBytes(working.View(index)); }

Bytes VariableReadCached(uint32_t index) {
    return working.View(index).empty() ? VariableRead(index) : VariableCacheCopy(index);
}

Bytes VariableRead(uint32_t index) {
    const VariableRecord* record = Tables().Variable(index);
    return record && record->flags.cacheOnly ? VariableCacheCopy(index) : ReadFromStorage(index);
}

Status VariableWrite(uint32_t index, ByteSpan data) {
    RETURN_IF_FAILED(WriteToStorage(index, data));
    const VariableFlags& flags = Tables().variables[index].flags;
    if (flags.cacheOnly && !flags.neverWritten) working.Entry(index) = ToBytes(data);
    VariableCacheRefresh(index);
    VariableCacheForgetStored(index);
    return Status::Success;
}

void VariableCacheForgetStored(uint32_t index) {
    if (index < stored.Count()) stored.Entry(index).clear();
    storedCount = 0;
}

std::optional<uint32_t> VariableFindById(uint32_t varstoreId) {
    for (uint32_t index = 0; index < VariableCount(); ++index) {
        if (Tables().variables[index].varstoreId == varstoreId) return index;
    }
    return std::nullopt;
}

}  // namespace ovani
