// The box with a progress bar, for an operation that keeps the main loop waiting. It takes no input and hides the
// pointer. It stays in front until its owner closes it, however long a step takes; one never closed goes with setup.
#pragma once

#include <optional>
#include <string_view>

#include "include/protocols/post_services.h"

namespace ovani {

// These draw before they return.
void OpenProgressBox(std::u16string_view title, std::u16string_view text, uint64_t percent = 0);
/// Opens the box again if it has gone. Without a `text` the last one stays.
void UpdateProgressBox(uint64_t percent, std::optional<std::u16string_view> text = std::nullopt);
/// Returns to the page that was in front.
void CloseProgressBox();

/// `PostProgressBox` while setup runs. A null title or text keeps the last one.
Status ShowProgressService(ProgressAction action, const char16_t* title, const char16_t* text, const char16_t* legend,
                           uint64_t percent, void** box, AcceptedKey* pressed);

}  // namespace ovani
