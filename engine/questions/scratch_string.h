// A driver gets a text as a string of its own package. The HII database never takes a string id back, so the few that
// the engine needs are lent out again and again, and blanked in between: the text may be a password.
#pragma once

#include <string_view>

#include "platform/uefi/types.h"

namespace ovani {

class ScratchString {
public:
    ScratchString(efi::HiiHandle package, std::u16string_view text);
    ScratchString(const ScratchString&) = delete;
    ScratchString& operator=(const ScratchString&) = delete;
    ~ScratchString();

    /// 0 when the package takes no string.
    StringId Id() const { return id_; }

private:
    efi::HiiHandle package_;
    StringId id_;
};

}  // namespace ovani
