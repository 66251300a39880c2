// Everything that a parse needs from outside the tables. The parser calls no firmware service itself, so that the
// build and the fuzzer can run it too.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/forms/records.h"

namespace ovani {

struct ParseContext {
    std::function<std::optional<std::u16string>(efi::HiiHandle handle, StringId id)> getString;
    /// A limit was reached. The parse goes on.
    std::function<void(std::u16string_view text)> reportLimit;

    /// The form sets of the setup data. Any other one is a run-time form set, whose top page goes under `parentPage`.
    std::vector<Guid> builtInFormsets{};
    PageIndex parentPage = kRootPage;

    bool insideSendForm = false;
    std::optional<Guid> requestedFormset{};
};

}  // namespace ovani
