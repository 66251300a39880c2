// The modal dialog in which the user picks one line of a list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "include/protocols/post_services.h"

namespace ovani {

/// The index of the chosen line; none when the dialog ends otherwise. An empty list shows an error instead.
std::optional<size_t> RunPopupList(std::u16string_view title, std::u16string_view legend,
                                   std::vector<std::u16string> lines);

/// `PostMenu` while setup runs. Only items that can be chosen are shown. Unsupported when none was chosen.
Status PopupSelect(efi::HiiHandle strings, StringId title, StringId legend, PopupMenuItem* items, uint16_t itemCount,
                   uint16_t* selected);

}  // namespace ovani
