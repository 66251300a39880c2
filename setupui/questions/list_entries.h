// A list-type special control stands for the entries of a list that no form can know in advance: boot order slots,
// languages, legacy groups, drives, drivers, or the form sets of other drivers. Each entry gets a copy of the control
// whose special id is the entry's number.
#pragma once

#include <memory>
#include <vector>

#include "setupui/questions/question_items.h"

namespace ovani {

std::vector<std::shared_ptr<const RowSubject>> ExpandControlEntries(const ControlRecord& control);

}  // namespace ovani
