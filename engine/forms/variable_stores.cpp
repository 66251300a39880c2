#include "engine/forms/variable_stores.h"

#include <algorithm>

#include "engine/forms/ifr_accessors.h"
#include "include/engine_variable_index.h"
#include "platform/base/strings.h"
#include "platform/uefi/runtime_services.h"

namespace ovani {
namespace {

using efi::IfrOp;

constexpr size_t kMaxVariableSize = UINT16_MAX;

template <typename Fields>
std::u16string NameBehind(IfrOpcode opcode) {
    return Widen(AsciiFromBytes(opcode.Data(sizeof(Fields))));
}

VariableRecord ReadVarstore(IfrOpcode opcode) {
    if (opcode.Is(IfrOp::VarstoreNameValue)) {
        const auto store = opcode.As<efi::IfrVarstoreNameValue>();
        return {.guid = store.guid, .varstoreId = store.varstoreId, .flags = {.nameValue = true}};
    }
    if (opcode.Is(IfrOp::VarstoreEfi)) {
        const auto store = opcode.As<efi::IfrVarstoreEfi>();
        return {.guid = store.guid,
                .name = NameBehind<efi::IfrVarstoreEfi>(opcode),
                .attributes = store.attributes,
                .varstoreId = store.varstoreId,
                .flags = {.efiStore = true},
                .size = store.size};
    }
    const auto store = opcode.As<efi::IfrVarstore>();
    return {.guid = store.guid,
            .name = NameBehind<efi::IfrVarstore>(opcode),
            .varstoreId = store.varstoreId,
            .size = store.size};
}

/// A REF is a question too, but the engine keeps no value for it.
bool UsesVariable(IfrOpcode opcode) { return IfrIsQuestion(opcode) && !opcode.Is(IfrOp::Ref); }

uint16_t OffsetIn(const VariableRecord& variable, IfrOpcode question) {
    return variable.flags.nameValue ? 0 : question.As<efi::IfrQuestion>().varstoreInfo;
}

}  // namespace

bool HoldsLocalValues(const VariableRecord& variable) {
    return variable.flags.cacheOnly && variable.name == kLocalValuesName;
}

bool IsVarstore(IfrOpcode opcode) { return opcode.Is(IfrOp::Varstore, IfrOp::VarstoreNameValue, IfrOp::VarstoreEfi); }

template <typename Predicate>
VariableIndex VariableStores::Find(Predicate matches) const {
    VariableIndex index = 0;
    for (const VariableRecord& variable : tables_.variables) {
        if (matches(variable, index)) return index;
        ++index;
    }
    return kNoVariable;
}

bool VariableStores::IsFreeOrOurs(const VariableRecord& variable) const {
    return !variable.handle || variable.handle == formset_.handle;
}

VariableIndex VariableStores::AddVariable(VariableRecord variable) {
    tables_.variables.push_back(std::move(variable));
    if (tables_.variables.size() >= kVariableWarningCount) {
        context_.reportLimit(u"Reached Vask Maximum supported variables");
    }
    return static_cast<VariableIndex>(tables_.variables.size() - 1);
}

void VariableStores::AddDefaultVariable() {
    const auto isDefault = [this](const VariableRecord& variable, VariableIndex) {
        return variable.guid == formset_.info.guid && (variable.name == u"Setup" || variable.name == u"setup");
    };
    if (Find(isDefault) == kNoVariable) {
        AddVariable({.guid = formset_.info.guid, .name = u"Setup", .attributes = efi::kVariableNvBsRt});
    }
}

VariableIndex VariableStores::FindDeclared(const VariableRecord& declared) const {
    return Find([&](const VariableRecord& variable, VariableIndex index) {
        if (variable.guid != declared.guid || variable.flags.nameValue != declared.flags.nameValue) return false;
        if (declared.flags.nameValue) return IsFreeOrOurs(variable) && variable.varstoreId == declared.varstoreId;
        if (variable.name != declared.name) return false;
        const bool shared = index == var::kSetup || IsDirectNvramVariable(index, variable);
        return shared || variable.handle == formset_.handle || (!variable.handle && variable.size == declared.size);
    });
}

void VariableStores::ParseVarstore(IfrOpcode opcode) {
    VariableRecord declared = ReadVarstore(opcode);
    declared.handle = formset_.handle;

    VariableIndex index = FindDeclared(declared);
    if (VariableRecord* taken = tables_.Variable(index)) {
        // The attributes, and whether it is ever written, stay as the setup data has them.
        taken->handle = declared.handle;
        taken->varstoreId = declared.varstoreId;
        taken->flags.efiStore = declared.flags.efiStore;
        if (!declared.flags.nameValue) taken->size = declared.size;
    } else {
        index = AddVariable(declared);
    }
    map_.push_back({declared.varstoreId, index});
}

VariableIndex VariableStores::VariableIndexForVarStore(IfrOpcode question) {
    const uint16_t id = question.As<efi::IfrQuestion>().varstoreId;
    const auto store = std::find_if(map_.begin(), map_.end(), [id](MappedStore s) { return s.varstoreId == id; });
    if (id == 0 || store == map_.end()) return kNoVariable;
    const bool named = tables_.variables[store->variable].flags.nameValue;
    return named ? NamedValue(store->variable, question) : store->variable;
}

/// Each name of a name/value store is a variable of its own. The first one takes the record of the store itself.
VariableIndex VariableStores::NamedValue(VariableIndex store, IfrOpcode question) {
    const auto name = context_.getString(formset_.handle, question.As<efi::IfrQuestion>().varstoreInfo);
    if (!name) return store;

    VariableRecord value = tables_.variables[store];
    value.name = *name;
    value.size = static_cast<uint16_t>(std::min(IfrValueWidth(question), kMaxVariableSize));
    const VariableIndex index = Find([&](const VariableRecord& variable, VariableIndex) {
        return variable.flags.nameValue && variable.guid == value.guid && variable.varstoreId == value.varstoreId &&
               IsFreeOrOurs(variable) && (variable.name.empty() || variable.name == value.name);
    });
    if (index == kNoVariable) return AddVariable(std::move(value));
    tables_.variables[index] = std::move(value);
    return index;
}

void VariableStores::BindLocalValue(ControlRecord& control) {
    control.variable = kNoVariable;
    const size_t width = IfrValueWidth(control.opcode);
    if (width == 0) return;

    // A question that survives an update of its form set keeps its place, and so its value.
    auto& places = formset_.localValues;
    auto place = std::find_if(places.begin(), places.end(), [&](const FormsetListEntry::LocalValue& value) {
        return value.questionId == control.questionId && value.prompt == control.prompt && value.width == width;
    });
    if (place == places.end()) {
        const size_t offset = places.empty() ? 0 : places.back().offset + places.back().width;
        if (offset + width > kMaxVariableSize) return;
        place = places.insert(
            place, {control.questionId, control.prompt, static_cast<uint16_t>(width), static_cast<uint16_t>(offset)});
    }

    const auto findOwnedBy = [this](efi::HiiHandle owner) {
        return Find([&](const VariableRecord& variable, VariableIndex) {
            return HoldsLocalValues(variable) && variable.guid == formset_.info.guid && variable.handle == owner;
        });
    };
    VariableIndex index = findOwnedBy(formset_.handle);
    if (index == kNoVariable) index = findOwnedBy(nullptr);
    if (index == kNoVariable) {
        index = AddVariable({.guid = formset_.info.guid,
                             .name = std::u16string(kLocalValuesName),
                             .flags = {.neverWritten = true, .cacheOnly = true}});
    }
    tables_.variables[index].handle = formset_.handle;
    tables_.variables[index].size = places.back().offset + places.back().width;
    control.variable = index;
    control.valueOffset = place->offset;
}

void VariableStores::Bind(ControlRecord& control) {
    if (!UsesVariable(control.opcode)) return;
    control.variable = VariableIndexForVarStore(control.opcode);
    VariableRecord* variable = tables_.Variable(control.variable);
    if (!variable) return BindLocalValue(control);

    control.valueOffset = OffsetIn(*variable, control.opcode);
    if (variable->flags == VariableFlags{}) return;
    variable->varstoreInfo = control.opcode.As<efi::IfrQuestion>().varstoreInfo;
    if (variable->name.empty())
        variable->name = context_.getString(formset_.handle, variable->varstoreInfo).value_or(u"");
}

void VariableStores::ClaimBuiltInVarstore(IfrOpcode opcode) {
    const VariableRecord declared = ReadVarstore(opcode);
    VariableRecord* variable = tables_.Variable(Find([&](const VariableRecord& candidate, VariableIndex) {
        return !candidate.handle && candidate.guid == declared.guid && candidate.name == declared.name &&
               candidate.varstoreId == declared.varstoreId;
    }));
    if (variable) variable->handle = formset_.handle;
}

void VariableStores::BindBuiltIn(ControlRecord& control) {
    if (!UsesVariable(control.opcode)) {
        control.variable = kNoVariable;
        return;
    }
    VariableRecord* variable = tables_.Variable(control.variable);
    if (!variable || HoldsLocalValues(*variable) || control.opcode.As<efi::IfrQuestion>().varstoreId == 0) {
        return BindLocalValue(control);
    }
    control.valueOffset = OffsetIn(*variable, control.opcode);
    if (!variable->handle) variable->handle = formset_.handle;
}

}  // namespace ovani
