// The tree that the REFs of a form set make of its pages.
#pragma once

#include <span>

#include "engine/forms/tables.h"

namespace ovani {

/// Gives each REF its destination within the form set, and each page the page of the last REF to it as its parent.
/// The first of `pages` is the root form, which gets no parent. No page ends up as its own ancestor.
void BuildFormTree(EngineTables& tables, std::span<PageRecord* const> pages);

/// Whether `page` is `ancestor` or lies below it.
bool IsWithin(const EngineTables& tables, PageIndex page, PageIndex ancestor);

}  // namespace ovani
