// The settings that differ from what they were when setup was entered, as lines for the user to read.
#pragma once

#include <string>
#include <vector>

namespace ovani {

class VariableCache;

/// "Prompt [old]->[new]" for each question of the board's forms whose working value reads otherwise than it does in
/// `before`, in the order of the pages. No line comes twice.
std::vector<std::u16string> BuildChangeList(const VariableCache& before);

/// "Prompt [value]" for every question of the main form set that is shown or grayed out, in the order of the pages.
std::vector<std::u16string> BuildSettingsList();

}  // namespace ovani
