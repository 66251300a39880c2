// The build step behind the setup data: runs the engine's parser over a board's form sets and serialises the tables.
// It calls no firmware service, so a host program can use it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/forms/records.h"

namespace ovani {

struct SetupDataSource {
    Guid rootGuid{};
    /// Whole FORMS packages, with their headers.
    std::vector<Bytes> packages{};
    /// The variables with fixed indexes. A varstore takes the record with its GUID, name and size; others are appended.
    std::vector<VariableRecord> variables{};
    std::vector<SpecialControlEntry> specialControls{};
    /// An English string of the package at that position. Needed for text defaults and the names of name/value stores.
    std::function<std::optional<std::u16string>(size_t package, StringId id)> getString{};
    /// May set what IFR cannot say, such as a control's access.
    std::function<void(const PageRecord& page, ControlRecord& control)> adjustControl{};
};

/// The setup data, without the section's sub-type GUID. None when a package is malformed or refused by the parser, or
/// a name does not fit its field.
std::optional<Bytes> BuildSetupData(const SetupDataSource& source);

}  // namespace ovani
