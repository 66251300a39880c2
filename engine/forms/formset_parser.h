// Turns the FORMS package of one form set into pages, controls and variables.
#pragma once

#include "engine/forms/parse_context.h"
#include "engine/forms/tables.h"

namespace ovani {

/// The tables must have the root page and its formset-info record, and the entry a well-formed package. Gives Aborted
/// for a form set whose class is not for the setup, which leaves nothing, and for driver health outside SendForm, which
/// gets its pages. After any other failure the pages parsed so far stay.
Status ParseFormset(EngineTables& tables, FormsetListEntry& formset, const ParseContext& context);

}  // namespace ovani
