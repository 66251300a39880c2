// A profile comes from a file that anybody can write, so what a profile service loaded into the working values is
// kept only as far as the forms allow it: a value that a question changes must be one that it offers, and a
// question that the user cannot change now keeps its value. A question that is never shown and has no prompt holds
// a page's own state, which the setup writes: its value is taken when the question offers it.
#pragma once

#include <vector>

#include "platform/base/bytes.h"

namespace ovani {

/// The working values as they were before a profile was loaded into them.
class ProfileLoadCheck {
public:
    ProfileLoadCheck();

    /// Puts back what the profile changed in questions that are read-only, hidden (but for a page's state), grayed out
    /// or the administrator's, and in variables that no question holds, and keeps the rest. When a changed value is
    /// none that its question offers, everything is put back: false.
    [[nodiscard]] bool Accept();
    /// Every working value as it was.
    void Revert();

private:
    std::vector<Bytes> before_;
};

}  // namespace ovani
