// The engine's title and version lines, whose placeholders are filled in once the firmware's version is known.
#pragma once

#include <optional>
#include <string>

namespace ovani {

/// The year that the title and version lines show, as written in the driver.
inline constexpr std::u16string_view kBuildYear = u"2026";

/// In every language, up to the first that lacks one of the two lines. `version` is the version line as the POST's
/// version service makes it; without one the line shows version 1.10.0100.
void UpdateVersionStrings(const std::optional<std::u16string>& version = std::nullopt);

}  // namespace ovani
