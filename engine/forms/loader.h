// Builds the engine's tables from the form sets in the HII database. A form set that is unchanged since the firmware
// was built keeps its pages from the setup data; every other one is parsed.
#pragma once

#include <optional>
#include <vector>

#include "engine/forms/tables.h"
#include "platform/uefi/types.h"

namespace ovani {

/// Takes the built-in tables from the setup data and makes them the current ones. `layout` replaces the
/// stored layout record.
[[nodiscard]] Status ParseSetupDataHeader(ByteSpan setupData, LayoutRecord layout = {});

/// Every record of the old tables is freed. From here on, form sets that come, change or go are queued for
/// DrainPackageNotifies.
[[nodiscard]] Status ParseAllFormsets();

/// Back to the built-in tables.
void FreeParseTables();

/// While a selection is set, ParseAllFormsets loads only its handles.
struct SendFormSelection {
    std::vector<efi::HiiHandle> handles;
    std::optional<Guid> formsetGuid;  // the only form set to become a tab
};
void SetSendFormSelection(std::optional<SendFormSelection> selection);
const SendFormSelection* CurrentSendFormSelection();

/// The first FORMS package of a package list; null unless it is a well-formed form set.
std::shared_ptr<const Bytes> ExportFormset(efi::HiiHandle handle);

/// Parses a form set of the tables unless it is handled already, and starts the refresh events of its questions.
void LoadFormset(FormsetListEntry& formset);

}  // namespace ovani
