// Finds or adds the variable behind each store that a form set declares, and behind each of its questions.
#pragma once

#include <vector>

#include "engine/forms/parse_context.h"
#include "engine/forms/tables.h"

namespace ovani {

inline constexpr size_t kVariableWarningCount = 300;

/// The questions of a form set that have no store keep their values side by side in a variable of this name, which
/// exists only in the cache.
inline constexpr std::u16string_view kLocalValuesName = u"LocalValues";
bool HoldsLocalValues(const VariableRecord& variable);

bool IsVarstore(IfrOpcode opcode);

/// Lives as long as one parse of one form set.
class VariableStores {
public:
    VariableStores(EngineTables& tables, FormsetListEntry& formset, const ParseContext& context)
        : tables_(tables), formset_(formset), context_(context) {}

    /// Every form set has a variable "Setup" under its own GUID, whether it declares one or not.
    void AddDefaultVariable();
    void ParseVarstore(IfrOpcode opcode);

    /// Sets the variable and the offset of a parsed control.
    void Bind(ControlRecord& control);

    /// The same two for a form set whose variables and controls come from the setup data.
    void ClaimBuiltInVarstore(IfrOpcode opcode);
    void BindBuiltIn(ControlRecord& control);

private:
    struct MappedStore {
        uint32_t varstoreId;
        VariableIndex variable;
    };

    template <typename Predicate>
    VariableIndex Find(Predicate matches) const;
    bool IsFreeOrOurs(const VariableRecord& variable) const;
    VariableIndex FindDeclared(const VariableRecord& declared) const;
    VariableIndex AddVariable(VariableRecord variable);
    VariableIndex VariableIndexForVarStore(IfrOpcode question);
    VariableIndex NamedValue(VariableIndex store, IfrOpcode question);
    void BindLocalValue(ControlRecord& control);

    EngineTables& tables_;
    FormsetListEntry& formset_;
    const ParseContext& context_;
    std::vector<MappedStore> map_;
};

}  // namespace ovani
