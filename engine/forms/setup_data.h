// The built-in tables, and their conversion from and to the stored setup data.
#pragma once

#include <optional>
#include <vector>

#include "engine/forms/setup_data_format.h"
#include "engine/forms/tables.h"

namespace ovani {

struct SetupData {
    /// Where a control's opcodes lie in its FORMS package; 0 for none.
    struct IfrOffsets {
        uint64_t opcode = 0;
        uint64_t condition = 0;
    };

    Guid rootFormsetGuid{};
    /// No page is live, and no control has its IFR.
    EngineTables tables;
    /// For each page, for each of its controls.
    std::vector<std::vector<IfrOffsets>> ifrOffsets;
    /// For each formset-info record, the length of the package that its pages were made from; 0 when not known.
    std::vector<uint64_t> packageLengths;
};

/// None when an offset or an index leads outside its table.
std::optional<SetupData> ReadSetupData(ByteSpan data);
/// Names are cut to their fields.
Bytes WriteSetupData(const SetupData& data);

/// The records as other drivers see them.
setup_data::Variable FlatRecord(const VariableRecord& variable);
setup_data::SpecialControl FlatRecord(const SpecialControlEntry& entry);

}  // namespace ovani
