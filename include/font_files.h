// The firmware files in which a board supplies the fonts of the graphical setup: each a TrueType font in a raw section.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

inline constexpr Guid kRegularFontFile = MakeGuid("10131007-9EDD-469F-A07A-6D875C1FF85F");
inline constexpr Guid kBoldFontFile = MakeGuid("5C617E2E-B148-41C2-A6BA-886BC6A09420");
/// Chinese, Japanese, Korean and symbols. Text in the other two fonts borrows these characters by itself.
inline constexpr Guid kCjkFontFile = MakeGuid("F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1");

/// In the order of loading. The first is the default font.
inline constexpr Guid kFontFiles[] = {kRegularFontFile, kBoldFontFile, kCjkFontFile};

}  // namespace ovani
