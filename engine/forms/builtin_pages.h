// Brings the pages of the setup data to life over the form sets that are in the HII database.
#pragma once

#include "engine/forms/parse_context.h"
#include "engine/forms/setup_data.h"

namespace ovani {

/// `tables` is a copy of the built-in ones, with the form sets that are present. One whose package has the length it
/// had at build time gets its built-in pages and becomes handled. Any other still has to be parsed; its forms then
/// take the indexes of their built-in pages.
void BindBuiltInPages(EngineTables& tables, const SetupData& builtIn, const ParseContext& context);

}  // namespace ovani
